// The floors the window's numbers are set against, measured in the same run.
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { firstPaint } from "./page.mjs";
import { within } from "./wait.mjs";

// Earlier versions and attachments are not entries.
const notEntries = new Set(["История", "Вложения"]);

function entryFiles(root) {
  return fs
    .readdirSync(root, { withFileTypes: true })
    .filter((folder) => folder.isDirectory() && !notEntries.has(folder.name))
    .flatMap((folder) =>
      fs
        .readdirSync(path.join(root, folder.name))
        .filter((name) => name.endsWith(".md") && !name.startsWith("."))
        .map((name) => path.join(root, folder.name, name)),
    );
}

/** Reads every entry file of the journal and hashes it with SHA-256: {ms, files, bytes}. */
export function readAndHash(root) {
  const files = entryFiles(root);
  const start = performance.now();
  let bytes = 0;
  for (const file of files) {
    const text = fs.readFileSync(file);
    bytes += text.length;
    crypto.createHash("sha256").update(text).digest("hex");
  }
  return { ms: performance.now() - start, files: files.length, bytes };
}

/**
 * The environment that gives the sample browser the renderer the program picks for itself:
 * WebKit's shared-memory one and no OpenGL in GTK on a machine without a render node, so that
 * the floor starts and draws the way the program does.
 */
export function programRenderer() {
  let nodes = [];
  try {
    nodes = fs.readdirSync("/dev/dri").filter((name) => name.startsWith("renderD"));
  } catch {
    // No /dev/dri at all.
  }
  if (nodes.length) return {};
  const chosen = { WEBKIT_DISABLE_DMABUF_RENDERER: "1", GDK_GL: "disable" };
  return Object.fromEntries(Object.entries(chosen).filter(([name]) => process.env[name] === undefined));
}

/** Debian's WebKitGTK sample browser, when the package ships it. */
export function miniBrowser() {
  const lib = "/usr/lib";
  const found = fs
    .readdirSync(lib)
    .map((arch) => path.join(lib, arch, "webkit2gtk-4.1", "MiniBrowser"))
    .find((candidate) => fs.existsSync(candidate));
  return found ?? null;
}

async function call(base, method, route, body) {
  const response = await within(
    `${method} ${route}`,
    fetch(`${base}${route}`, {
      method,
      headers: { "content-type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    }),
    60000,
  );
  const data = await response.json();
  if (!response.ok) throw new Error(`${method} ${route}: ${JSON.stringify(data.value)}`);
  return data.value;
}

/**
 * A bare WebKitGTK window showing a static page, started by the same WebKitWebDriver as the
 * program: {start: spawn until the page's first paint, on the epoch clock as the program's;
 * paint: navigation start to first paint}. The sample browser starts its web process only
 * once it is asked for the page, so that start is counted, as the program's own is.
 */
export async function staticPage(base, browser, page) {
  const spawned = Date.now();
  const created = await call(base, "POST", "/session", {
    capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary: browser, args: ["--automation"] } } },
  });
  const session = `/session/${created.sessionId}`;
  try {
    await call(base, "POST", `${session}/url`, { url: `file://${page}` });
    const painted = await firstPaint((script) => call(base, "POST", `${session}/execute/sync`, { script, args: [] }));
    return { start: painted.paint - spawned, paint: painted.paint - painted.navigation };
  } finally {
    await call(base, "DELETE", session).catch(() => {});
  }
}

export const staticHtml =
  '<!doctype html><html lang="ru"><head><meta charset="utf-8"><title>Lumeth Day</title></head>' +
  "<body><h1>На что вам хочется оставить время сегодня?</h1><p>Статическая страница.</p></body></html>\n";
