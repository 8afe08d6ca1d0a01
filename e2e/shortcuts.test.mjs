// The list of keys in the real window, opened by Ctrl+? and from the header's "Ещё" sheet in both
// languages, and Enter in the search field, which opens the first result.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { controls } from "./lib/controls.mjs";
import { quitAndRemove } from "./lib/app.mjs";
import { CTRL, ESCAPE, SHIFT, chord } from "./lib/keys.mjs";
import { createJournal, startInNewHome } from "./lib/start.mjs";

const ENTER = "\uE007";
let app;
let home;
const s = () => app.session;
const { click, type, dialogClosed, dialogText } = controls(s);
const dialogTitle = () => s().execute("return document.querySelector('dialog[open] h2')?.textContent ?? null");

before(async () => {
  ({ app, home } = await startInNewHome("shortcuts"));
  await s().waitFor("the welcome screen", "return !!document.querySelector('.welcome h1')");
});

after(() => quitAndRemove(app, home));

/** The sheet's lines: each key's presses as shown, then what it does. */
const keyLines = () =>
  s().execute(`return [...document.querySelectorAll("dialog[open] .keys dl > div")].map((line) =>
    [line.querySelector("dt").innerText.replace(/\\s+/g, " ").trim(), line.querySelector("dd").innerText.trim()])`);

test("Ctrl+? lists every key with what it does, before any journal is open", async () => {
  await s().keys(chord(CTRL, SHIFT, "/"));
  await s().waitFor("the keys sheet", async () => (await dialogTitle()) === "Клавиши");
  const lines = await keyLines();
  const does = Object.fromEntries(lines.map(([keys, what]) => [what, keys]));
  assert.equal(does["Закрыть Lumeth Day"], "Ctrl+Q или Ctrl+W");
  assert.equal(does["Показать эти клавиши"], "Ctrl+?");
  assert.equal(does["Записать итог"], "Ctrl+Shift+E");
  assert.equal(does["В поиске: открыть первый результат"], "Enter");
  assert.equal(does["Отметить дело сделанным или снова открыть"], "D");
  assert.deepEqual(
    await s().execute("return [...document.querySelectorAll('dialog[open] .keys h3')].map((h) => h.textContent)"),
    ["В любом месте", "В открытом дневнике", "В строке дела"],
  );
  assert.equal(lines.length, 20);
  await s().screenshot("shortcuts-sheet");
  await s().keys(chord(ESCAPE));
  await dialogClosed();
});

test("the header's Ещё sheet opens the list too, in English once the language is", async () => {
  await createJournal(app);
  await click("//header/button[@aria-label='Ещё']");
  await click("//dialog//button[normalize-space(.)='Клавиши']");
  await s().waitFor("the keys sheet from the Ещё sheet", async () => (await dialogTitle()) === "Клавиши");
  await click("//dialog//button[@aria-label='Закрыть']");
  await dialogClosed();

  await s().keys(chord(CTRL, ","));
  await click("(//dialog//select)[1]/option[@value='en']");
  await click("//dialog//button[@aria-label='Close']");
  await dialogClosed();
  await click("//header/button[@aria-label='More']");
  await click("//dialog//button[normalize-space(.)='Keyboard shortcuts']");
  await s().waitFor("the English keys sheet", async () => (await dialogTitle()) === "Keyboard shortcuts");
  const does = Object.fromEntries((await keyLines()).map(([keys, what]) => [what, keys]));
  assert.equal(does["Quit Lumeth Day"], "Ctrl+Q or Ctrl+W");
  assert.equal(does["Make it a priority, or not"], "S");
  await s().screenshot("shortcuts-sheet-english");
  await s().keys(chord(ESCAPE));
  await dialogClosed();
  await s().keys(chord(CTRL, ","));
  await click("(//dialog//select)[1]/option[@value='ru']");
  await s().keys(chord(ESCAPE));
  await dialogClosed();
});

test("Enter in the search field opens the first result, and does nothing without one", async () => {
  await s().keys(chord(CTRL, "n"));
  await type("//dialog//input", "Купить марки");
  await s().keys(chord(ENTER));
  await dialogClosed();

  await s().keys(chord(CTRL, "k"));
  await type("//dialog//input", "нет такого слова");
  await s().keys(chord(ENTER));
  assert.equal(await dialogTitle(), "Lumeth Day", "the search stays open");
  await type("//dialog//input", "марки");
  await s().waitFor("the result", async () => (await dialogText()).includes("Купить марки"));
  await s().keys(chord(ENTER));
  await s().waitFor("the task's editor", async () => (await dialogTitle()) === "Дело");
  assert.equal(await s().execute("return document.querySelector('dialog[open] input').value"), "Купить марки");
  await s().screenshot("shortcuts-search-enter");
  await s().keys(chord(ESCAPE));
  await dialogClosed();
});
