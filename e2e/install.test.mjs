// The program as a user installs it: installed into a prefix and started from there, one
// window however often it is started, and its command line.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFile, execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { launch, makeHome, repo } from "./lib/app.mjs";
import { dayFrom, entryText, prepareJournal, uid } from "./lib/journal.mjs";

const build = path.dirname(process.env.LUMETH_BINARY ?? path.join(repo, "build/lumeth-day"));
const appId = process.env.LUMETH_APP_ID ?? "day.lumeth.desktop";
const version = fs
  .readFileSync(path.join(build, "CMakeCache.txt"), "utf8")
  .match(/^CMAKE_PROJECT_VERSION:\w+=(.*)$/m)[1];

let prefix;
let installed;
let app;
let home;

// Runs the program to its end: its status and what it printed.
function run(args, options = {}) {
  return new Promise((resolve) => {
    execFile(installed, args, { timeout: 30000, ...options }, (error, stdout, stderr) =>
      resolve({ status: error ? (error.code ?? error.signal) : 0, stdout, stderr }),
    );
  });
}

// The top-level windows titled "Lumeth Day" on the test's display, with their class.
function windows() {
  const tree = execFileSync("xwininfo", ["-root", "-children"], {
    env: { ...app.env, LC_ALL: "C" },
    encoding: "utf8",
  });
  return [...tree.matchAll(/^\s*(0x[0-9a-f]+) "Lumeth Day": \("([^"]*)" "([^"]*)"\)/gm)].map(([, id, name, klass]) => ({
    id,
    name,
    klass,
  }));
}

// Processes running the installed executable.
function instances() {
  return fs.readdirSync("/proc").filter((pid) => {
    try {
      return /^\d+$/.test(pid) && fs.readlinkSync(`/proc/${pid}/exe`) === installed;
    } catch {
      return false;
    }
  });
}

function journal(name, title) {
  const root = path.join(home.journals, name);
  prepareJournal(root, {
    [`Дела/${title}.md`]: entryText({ created: dayFrom(0), date: dayFrom(0), title, uid: uid() }),
  });
  return root;
}

const showsText = (text) => `return document.body.innerText.includes(${JSON.stringify(text)})`;

before(async () => {
  prefix = fs.mkdtempSync(path.join(os.tmpdir(), "lumeth-prefix-"));
  execFileSync("cmake", ["--install", build, "--prefix", prefix], { stdio: "ignore" });
  installed = path.join(prefix, "bin", "lumeth-day");
  home = makeHome("install");
});

after(async () => {
  await app?.quit();
  if (prefix) fs.rmSync(prefix, { recursive: true, force: true });
});

test("the installed command line: --version, --help and its errors", async () => {
  const cases = [
    // The second line says how the build is updated.
    {
      args: ["--version"],
      status: 0,
      stdout: new RegExp(`^Lumeth Day ${version.replaceAll(".", "\\.")}\nUpdates: .+\n$`),
    },
    { args: ["--help"], status: 0, lists: ["FOLDER", "--help", "--version"], hides: ["--automation"] },
    { args: ["--no-such-option"], status: 2, stderr: "unknown option --no-such-option", hint: true },
    { args: [home.journals, home.dir], status: 2, stderr: "only one folder", hint: true },
    { args: [path.join(home.journals, "missing")], status: 2, stderr: "not a folder" },
  ];
  for (const c of cases) {
    const result = await run(c.args);
    assert.equal(result.status, c.status, `${c.args}: ${result.stderr}`);
    if (c.stdout) assert.match(result.stdout, c.stdout);
    for (const option of c.lists ?? []) assert.ok(result.stdout.includes(option), `--help lists ${option}`);
    for (const option of c.hides ?? []) assert.ok(!result.stdout.includes(option), `--help leaves out ${option}`);
    if (c.stderr) assert.ok(result.stderr.includes(c.stderr), result.stderr);
    if (c.hint) assert.ok(result.stderr.includes("--help"), "a usage error points at --help");
  }
});

test("started from its installed place with a folder, it opens that journal in one window", async () => {
  const first = journal("Первый", "Проверить установку");
  app = await launch(home, { binary: installed, args: [first] });
  await app.session.waitFor("the folder's journal", showsText("Проверить установку"));
  await app.session.screenshot("installed-with-folder");

  const shown = windows();
  assert.equal(shown.length, 1, JSON.stringify(shown));
  assert.deepEqual([shown[0].name, shown[0].klass], [appId, appId], "the class the launcher entry names");
  const icon = execFileSync("xprop", ["-id", shown[0].id, "_NET_WM_ICON"], { env: app.env, encoding: "utf8" });
  assert.match(icon, /Icon \(128 x 128\)/, "the window carries the emblem");
  assert.equal(instances().length, 1);
});

test("a second start presents the first window; with a folder, that window opens it", async () => {
  const again = await run([], { env: app.env });
  assert.equal(again.status, 0, again.stderr);
  assert.equal(instances().length, 1, "the second start has ended");
  assert.equal(windows().length, 1);
  assert.equal(await app.session.execute(showsText("Проверить установку")), true, "the first journal stays open");

  journal("Второй", "Открыть из файлового менеджера");
  const other = await run(["Второй"], { env: app.env, cwd: home.journals });
  assert.equal(other.status, 0, other.stderr);
  await app.session.waitFor("the second journal", showsText("Открыть из файлового менеджера"));
  assert.equal(windows().length, 1);
  assert.equal(instances().length, 1);
  const remembered = JSON.parse(fs.readFileSync(path.join(home.dataFolder, "journal.json"), "utf8"));
  assert.equal(remembered, path.join(home.journals, "Второй"));
  await app.session.screenshot("installed-second-start");

  // A folder the chooser's checks refuse (the file system's root): the page says so, and the open
  // journal stays.
  const third = await run(["/"], { env: app.env });
  assert.equal(third.status, 0, third.stderr);
  await app.session.waitFor("the refusal", "return document.querySelector('.toast')?.textContent.includes('path')");
  assert.equal(await app.session.execute(showsText("Открыть из файлового менеджера")), true);
  assert.equal(
    JSON.parse(fs.readFileSync(path.join(home.dataFolder, "journal.json"), "utf8")),
    path.join(home.journals, "Второй"),
  );
});
