// Capture from anywhere on the desktop: `lumeth-day --capture TEXT`, started while the window is
// open, hands the text to that window, which adds it to the Inbox as its own capture does.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import path from "node:path";
import { promisify } from "node:util";
import { launch, makeHome, repo } from "./lib/app.mjs";
import { entryFiles, field, read, until } from "./lib/journal.mjs";
import { startWithNewJournal } from "./lib/start.mjs";

const binary = process.env.LUMETH_BINARY ?? path.join(repo, "build/lumeth-day");
const run = promisify(execFile);

let app;
let home;
let root;

const s = () => app.session;

/** A later start of the program, as the launcher or a desktop shortcut makes it, in the window's session. */
const start = (...args) => run(binary, args, { env: app.env, timeout: 20000 });

before(async () => {
  ({ app, home, root } = await startWithNewJournal("capture"));
});

after(() => app?.quit());

test("a text captured from the desktop lands in the open journal's Inbox, in the one window", async () => {
  await start("--capture", "Купить марки");
  const file = await until("the captured task", () =>
    entryFiles(root, "Дела").find((name) => field(read(path.join(root, "Дела", name)), "title") === "Купить марки"),
  );
  assert.equal(field(read(path.join(root, "Дела", file)), "date"), "", "an Inbox item has no date");
  await s().waitFor("the notice", "return document.querySelector('.toast')?.textContent.includes('Сохранено')");
  assert.equal((await s().call("GET", "/window/handles")).length, 1, "no second window");
});

test("the launcher's Add to Inbox opens the quick capture", async () => {
  await start("--capture");
  await s().waitFor("the quick sheet", "return document.activeElement?.placeholder === 'Что пришло в голову?'");
});

test("a capture that starts the program lands in the remembered journal", async () => {
  await app.quit();
  app = await launch(home, { args: ["--capture", "Позвонить маме"] });
  await until("the task captured at start", () =>
    entryFiles(root, "Дела").some((name) => field(read(path.join(root, "Дела", name)), "title") === "Позвонить маме"),
  );
});

test("with no journal, a capture shows the welcome screen and says why nothing was kept", async () => {
  await app.quit();
  app = await launch(makeHome("capture-none"), { args: ["--capture", "Никуда"] });
  await s().waitFor("the welcome screen", "return !!document.querySelector('.welcome')");
  await s().waitFor(
    "the reason",
    "return document.querySelector('.toast')?.textContent.includes('Дневник не открыт: во Входящие ничего не записано.')",
  );
});
