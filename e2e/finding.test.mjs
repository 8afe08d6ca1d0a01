// The journal is found where the person put it: a created journal says where it is, the folder
// chosen when creating it opens it later, leaving an empty folder returns to the journal that was
// open, and a remembered journal that is not there now is named and tried again.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { byText, controls } from "./lib/controls.mjs";
import { queueChoices, quitAndRemove } from "./lib/app.mjs";
import { startInNewHome } from "./lib/start.mjs";

let app;
let home;
let journal;

const s = () => app.session;
const { click, dialogClosed } = controls(s);
const bodyHas = (what, text) => s().waitFor(what, "return document.body.innerText.includes(arguments[0])", 20000, text);

async function showFolderPage() {
  await dialogClosed();
  await click("//aside//button[normalize-space(.)='Моя папка']");
  await s().waitFor("the folder page", "return document.querySelector('main h1')?.textContent === 'Моя папка'");
}

const shownPath = () => s().execute("return document.querySelector('main .box b')?.textContent");

before(async () => {
  ({ app, home } = await startInNewHome("finding"));
  journal = path.join(home.journals, "Lumeth Day");
});

after(() => quitAndRemove(app, home));

test("a created journal names its folder, and the folder chosen for it opens it later", async () => {
  queueChoices(home, home.journals);
  await click(byText("Создать дневник…"));
  await bodyHas("the created journal's folder", `Дневник создан: ${journal}`);
  await showFolderPage();
  queueChoices(home, home.journals);
  await click(byText("Другая папка…"));
  await s().waitFor(
    "the journal reopened",
    "return !!document.querySelector('.workspace') && !document.querySelector('dialog[open]')",
  );
  await showFolderPage();
  assert.equal(await shownPath(), journal);
  assert.equal(
    await s().execute("return !!document.querySelector('dialog[open]')"),
    false,
    "no question to start again",
  );
});

test("leaving the question about an empty folder goes back to the journal that was open", async () => {
  const empty = path.join(home.journals, "пустая");
  fs.mkdirSync(empty);
  queueChoices(home, empty);
  await showFolderPage();
  await click(byText("Другая папка…"));
  await s().waitFor(
    "the question",
    "return document.querySelector('dialog[open]')?.innerText.includes('Начать в этой папке?')",
  );
  await s().keys([
    { type: "keyDown", value: "\uE00C" },
    { type: "keyUp", value: "\uE00C" },
  ]);
  await dialogClosed();
  await s().waitFor("the journal as it was", async () => (await shownPath()) === journal);
  assert.equal(
    JSON.parse(fs.readFileSync(path.join(home.dataFolder, "journal.json"), "utf8")),
    journal,
    "the journal is remembered again",
  );
});

test("a remembered journal whose folder is gone is named, stays remembered and opens when it is back", async () => {
  await app.close();
  const away = `${journal}-away`;
  fs.renameSync(journal, away);
  await app.open();
  await bodyHas("the missing folder's name", `Папка дневника не найдена: ${journal}`);
  await s().screenshot("finding-missing-folder");
  await click(byText("Повторить"));
  await bodyHas("the name still", `Папка дневника не найдена: ${journal}`);
  fs.renameSync(away, journal);
  await click(byText("Повторить"));
  await s().waitFor("the workspace", "return !!document.querySelector('.workspace')");
});
