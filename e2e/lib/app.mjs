// Starts the real program under Xvfb on a private session bus with the stand-in portal
// and a recording xdg-open, and drives it through WebKitWebDriver.
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, "../..");
// The project's own stand-in for the desktop portal's file chooser.
const portal = path.join(repo, "e2e/portal/file_chooser.py");
const binary = process.env.LUMETH_BINARY ?? path.join(repo, "build/lumeth-day");
export const artifacts = process.env.LUMETH_ARTIFACTS ?? path.join(repo, "build/artifacts");
export const appId = process.env.LUMETH_APP_ID ?? "day.lumeth.desktop";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function until(what, test, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on("error", reject);
  });
}

function freeDisplay() {
  for (let n = 100 + Math.floor(Math.random() * 400); n < 1000; n++) {
    if (!fs.existsSync(`/tmp/.X11-unix/X${n}`) && !fs.existsSync(`/tmp/.X${n}-lock`)) return n;
  }
  throw new Error("no free X display");
}

function start(command, args, env, logFile) {
  const out = fs.openSync(logFile, "a");
  const child = spawn(command, args, { env, stdio: ["ignore", out, out], detached: true });
  child.on("error", () => {});
  return child;
}

function stop(child) {
  if (!child || child.exitCode !== null) return;
  try {
    process.kill(-child.pid, "SIGTERM");
  } catch {
    /* already gone */
  }
}

// Every temporary home goes when the test file's process ends, whether its tests passed or not.
const homes = [];
process.on("exit", () => {
  for (const dir of homes) fs.rmSync(dir, { recursive: true, force: true });
});

/** Quits the program and removes its home now rather than when the file's process ends. */
export async function quitAndRemove(app, home) {
  await app?.quit();
  if (home) fs.rmSync(home.dir, { recursive: true, force: true });
}

// A temporary home for one run: data folder, journals, portal queue and log, opener log.
export function makeHome(name) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `lumeth-e2e-${name}-`));
  homes.push(dir);
  for (const sub of ["data", "bin", "journals", "logs"]) fs.mkdirSync(path.join(dir, sub));
  const opener = path.join(dir, "bin", "xdg-open");
  fs.writeFileSync(opener, `#!/bin/sh\nprintf '%s\\n' "$*" >> "${path.join(dir, "opened.log")}"\n`);
  fs.chmodSync(opener, 0o755);
  return {
    dir,
    data: path.join(dir, "data"),
    journals: path.join(dir, "journals"),
    dataFolder: path.join(dir, "data", appId),
    queue: path.join(dir, "portal-queue"),
    portalLog: path.join(dir, "portal.log"),
    openedLog: path.join(dir, "opened.log"),
    logs: path.join(dir, "logs"),
  };
}

// Answers for the next chooser dialogs: a path picks it, null cancels.
export function queueChoices(home, ...answers) {
  const existing = fs.existsSync(home.queue) ? fs.readFileSync(home.queue, "utf8") : "";
  const lines = existing ? existing.split("\n").filter((l, i, all) => l !== "" || i < all.length - 1) : [];
  fs.writeFileSync(home.queue, [...lines, ...answers.map((a) => a ?? "")].join("\n") + "\n");
}

export function portalRequests(home) {
  if (!fs.existsSync(home.portalLog)) return [];
  return fs
    .readFileSync(home.portalLog, "utf8")
    .trim()
    .split("\n")
    .filter(Boolean)
    .map((l) => JSON.parse(l));
}

class Session {
  constructor(base, id) {
    this.base = base;
    this.id = id;
  }

  async call(method, route, body) {
    const response = await fetch(`${this.base}/session/${this.id}${route}`, {
      method,
      headers: { "content-type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const data = await response.json();
    if (!response.ok) throw new Error(`${method} ${route}: ${JSON.stringify(data.value)}`);
    return data.value;
  }

  execute(script, ...args) {
    return this.call("POST", "/execute/sync", { script, args });
  }

  executeAsync(script, ...args) {
    return this.call("POST", "/execute/async", { script, args });
  }

  // Calls a host command through the page's bridge: {ok: result} or {err: message}.
  // Calls a host command through the page's bridge. The host answers with the result's JSON
  // text, which is parsed here as the UI parses it.
  async invoke(cmd, args) {
    const answer = await this.executeAsync(
      `const done = arguments[arguments.length - 1];
       window.webkit.messageHandlers.ipc.postMessage({cmd: arguments[0], args: arguments[1]})
         .then((ok) => done({ok}), (e) => done({err: e instanceof Error ? e.message : String(e)}));`,
      cmd,
      args,
    );
    if ("ok" in answer && typeof answer.ok === "string") return { ok: JSON.parse(answer.ok) };
    return answer;
  }

  // Waits until a page script (or a test-side function) answers something truthy.
  async waitFor(what, script, timeout = 20000, ...args) {
    return until(what, () => (typeof script === "function" ? script() : this.execute(script, ...args)), timeout);
  }

  async find(css) {
    const found = await this.call("POST", "/element", { using: "css selector", value: css });
    return Object.values(found)[0];
  }

  async click(css) {
    const element = await this.find(css);
    await this.call("POST", `/element/${element}/click`, {});
  }

  async keys(actions) {
    await this.call("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions }] });
    await this.call("DELETE", "/actions");
  }

  // Taken once every animation has run its course, so the picture shows the settled page; with an
  // element (a WebDriver element id), of that element alone.
  async screenshot(name, element) {
    await this.waitFor(
      "animations to settle",
      "return document.getAnimations().every((a) => a.playState !== 'running')",
    );
    await this.executeAsync(
      "const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done()));",
    );
    // WebDriver's snapshot waits for the next frame, and without a GPU the program's renderer
    // draws none while the page is idle: an invisible pixel changes on every frame meanwhile.
    await this.execute(`const pixel = document.createElement("div");
      pixel.id = "screenshot-frames";
      pixel.style.cssText = "position: fixed; left: 0; top: 0; width: 1px; height: 1px; pointer-events: none";
      document.body.append(pixel);
      let n = 0;
      pixel.dataset.timer = String(setInterval(() => (pixel.style.opacity = n++ % 2 ? "0" : "0.001"), 16));`);
    const route = element ? `/element/${element}/screenshot` : "/screenshot";
    const data = await this.call("GET", route).finally(() =>
      this.execute(`const pixel = document.getElementById("screenshot-frames");
        clearInterval(Number(pixel?.dataset.timer));
        pixel?.remove();`),
    );
    fs.mkdirSync(artifacts, { recursive: true });
    const file = path.join(artifacts, `${name}.png`);
    fs.writeFileSync(file, Buffer.from(data, "base64"));
    return file;
  }
}

// One running program: Xvfb, a private bus with the portal, WebKitWebDriver and a session.
export async function launch(home, options = {}) {
  const children = [];
  try {
    return await startAll(home, options, children);
  } catch (error) {
    for (const child of children.reverse()) stop(child);
    throw error;
  }
}

// options: env (added to the environment), binary and args (the program and its arguments).
async function startAll(home, { env: extra = {}, binary: program = binary, args = [] }, children) {
  const display = freeDisplay();
  const logFile = path.join(home.logs, "services.log");
  const xvfb = start("Xvfb", [`:${display}`, "-screen", "0", "1600x1100x24", "-nolisten", "tcp"], process.env, logFile);
  children.push(xvfb);
  await until("Xvfb", () => fs.existsSync(`/tmp/.X11-unix/X${display}`));

  const busSocket = path.join(home.dir, `bus-${display}`);
  const busAddress = `unix:path=${busSocket}`;
  // Services the bus starts, such as the accessibility bus, put their sockets under the run's
  // own runtime folder; the default folder is shared by every run on the machine.
  const busEnv = { ...process.env, XDG_RUNTIME_DIR: home.dir, XDG_CACHE_HOME: path.join(home.dir, "cache") };
  const bus = start("dbus-daemon", ["--session", "--nofork", `--address=${busAddress}`], busEnv, logFile);
  children.push(bus);
  await until("the session bus", () => fs.existsSync(busSocket));

  const env = {
    ...process.env,
    DISPLAY: `:${display}`,
    DBUS_SESSION_BUS_ADDRESS: busAddress,
    XDG_DATA_HOME: home.data,
    XDG_CACHE_HOME: path.join(home.dir, "cache"),
    XDG_CONFIG_HOME: path.join(home.dir, "config"),
    XDG_RUNTIME_DIR: home.dir,
    PATH: `${path.join(home.dir, "bin")}:${process.env.PATH}`,
    FAKE_PORTAL_QUEUE: home.queue,
    FAKE_PORTAL_LOG: home.portalLog,
    GTK_USE_PORTAL: "1",
    NO_AT_BRIDGE: "1",
    LANG: "ru_RU.UTF-8",
    LANGUAGE: "ru",
    ...extra,
  };
  const fake = start(portal, [], env, logFile);
  children.push(fake);
  await until("the portal", () => {
    try {
      const out = execFileSync(
        "dbus-send",
        [
          "--session",
          "--print-reply",
          "--dest=org.freedesktop.DBus",
          "/org/freedesktop/DBus",
          "org.freedesktop.DBus.NameHasOwner",
          "string:org.freedesktop.portal.Desktop",
        ],
        { env, encoding: "utf8" },
      );
      return out.includes("true");
    } catch {
      return false;
    }
  });

  const port = await freePort();
  const driver = start("WebKitWebDriver", [`--port=${port}`], env, path.join(home.logs, "driver.log"));
  children.push(driver);
  const base = `http://127.0.0.1:${port}`;
  await until("WebKitWebDriver", async () => {
    try {
      return (await fetch(`${base}/status`)).ok;
    } catch {
      return false;
    }
  });

  const app = {
    home,
    env,
    session: null,
    async open() {
      const response = await fetch(`${base}/session`, {
        method: "POST",
        headers: { "content-type": "application/json" },
        body: JSON.stringify({
          capabilities: {
            alwaysMatch: {
              "webkitgtk:browserOptions": { binary: program, args: ["--automation", ...args] },
            },
          },
        }),
      });
      const data = await response.json();
      if (!response.ok) throw new Error(`new session: ${JSON.stringify(data.value)}`);
      this.session = new Session(base, data.value.sessionId);
      await this.session.waitFor("the page", "return document.readyState === 'complete' && !!document.body");
      return this.session;
    },
    async close() {
      if (!this.session) return;
      await this.session.call("DELETE", "").catch(() => {});
      this.session = null;
    },
    async restart() {
      await this.close();
      return this.open();
    },
    async quit() {
      await this.close();
      for (const child of [driver, fake, bus, xvfb]) stop(child);
    },
  };
  await app.open();
  return app;
}
