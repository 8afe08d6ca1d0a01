// What was typed and not saved survives the program's death: kept in the web view's local
// storage as it is typed, and given back when the journal opens again after a SIGKILL.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { byText, controls } from "./lib/controls.mjs";
import { quitAndRemove } from "./lib/app.mjs";
import { entryFiles, fileOnDisk, read, until } from "./lib/journal.mjs";
import { programProcesses } from "./lib/processes.mjs";
import { CTRL } from "./lib/keys.mjs";
import { startWithNewJournal } from "./lib/start.mjs";

let app;
let home;
let root;

const s = () => app.session;
const { click, type, dialogClosed, showPage } = controls(s);
const BACKSPACE = "\uE003";
const value = (css) => s().execute("return document.querySelector(arguments[0])?.value ?? null", css);
const draftsKept = () =>
  s().execute(
    "return Object.keys(localStorage).filter((key) => key.startsWith('drafts:')).map((key) => localStorage.getItem(key)).join('')",
  );

before(async () => {
  ({ app, home, root } = await startWithNewJournal("drafts"));
});

after(() => quitAndRemove(app, home));

test("the morning's intention and an editor's unsaved text come back after a SIGKILL", async () => {
  // A saved note to come back to.
  await showPage("Заметки");
  await click(byText("Новая заметка"));
  await type("//dialog//input[@placeholder='Название']", "Письмо");
  await type("//dialog//textarea", "первая строка");
  await click(byText("Сохранить"));
  await dialogClosed();
  const [noteName] = await until(
    "the note file",
    () => entryFiles(root, "Заметки").length && entryFiles(root, "Заметки"),
  );
  const note = `Заметки/${noteName}`;

  // The morning form, typed and not sent.
  await click("//nav/button[normalize-space(.)='Сегодня']");
  await type("//main//input[@id='intent']", "Тихий вечер дома");
  // The note's editor, typed and not saved.
  await showPage("Заметки");
  await click("//main//button[.//span[starts-with(normalize-space(.), 'Письмо')]]");
  await type("//dialog//textarea", "недописанная мысль");
  await s().waitFor("the drafts in local storage", async () => {
    const kept = await draftsKept();
    return kept.includes("недописанная мысль") && kept.includes("Тихий вечер дома");
  });

  const pids = programProcesses(new URL(s().base).port);
  assert.ok(pids, "the program's processes are found");
  process.kill(pids.host, "SIGKILL");
  // Meanwhile another program changes the note.
  const outside = read(path.join(root, note)).replace("первая строка", "правка снаружи");
  fs.writeFileSync(path.join(root, note), outside);

  await app.close();
  await app.open();
  await s().waitFor(
    "the editor again",
    "return document.querySelector('dialog[open] .sheet textarea')?.value === 'недописанная мысль'",
  );
  await s().waitFor(
    "the word that it came back",
    "return document.querySelector('dialog[open] .sheetnote')?.textContent === 'Восстановлен несохранённый текст'",
  );
  await s().screenshot("drafts-restored");
  // Its save meets the outside change and asks which text to keep.
  await click(byText("Сохранить"));
  await s().waitFor("the conflict box", "return !!document.querySelector('dialog[open] .conflict')");
  await click(byText("Оставить мою"));
  await dialogClosed();
  await fileOnDisk(root, note, (text) => text.endsWith("---\nнедописанная мысль"));

  await click("//nav/button[normalize-space(.)='Сегодня']");
  await s().waitFor("the intention as typed", async () => (await value("#intent")) === "Тихий вечер дома");
  // Cleared, it is kept no more.
  await click("//main//input[@id='intent']");
  await s().keys([
    { type: "keyDown", value: CTRL },
    { type: "keyDown", value: "a" },
    { type: "keyUp", value: "a" },
    { type: "keyUp", value: CTRL },
    { type: "keyDown", value: BACKSPACE },
    { type: "keyUp", value: BACKSPACE },
  ]);
  await s().waitFor("no draft kept", async () => (await draftsKept()) === "");
});
