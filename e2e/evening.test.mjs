// The evening in the real window: yesterday finished late with one priority carried, its
// closed view, the next morning greeted by the note to self, and reopening the day.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { byText, controls } from "./lib/controls.mjs";
import { chord, CTRL, ESCAPE, SHIFT } from "./lib/keys.mjs";
import { dayFrom, entryText, field, fileOnDisk, read, uid } from "./lib/journal.mjs";
import { startWithJournal } from "./lib/start.mjs";

let app;
let root;
const s = () => app.session;
const { click, type, dialogClosed, dialogText, waitForMain, setTheme } = controls(s);
const today = dayFrom(0);
const yesterday = dayFrom(-1);

const task = (title, fields = {}) => ({ uid: uid(), title, created: yesterday, date: yesterday, ...fields });
const called = task("Позвонить маме", { main: "yes", done: "yes" });
const design = task("Отправить макет", { main: "yes" });
const flowers = task("Полить цветы");
const dayFile = `Дни/${yesterday}.md`;

/** Each outcome button's words, whether it is pressed, and whether its edge takes its text's green. */
async function outcomes() {
  // The colours are read once a choice's transition has run its course.
  await s().waitFor("the choice drawn", "return document.getAnimations().every((a) => a.playState !== 'running')");
  return s().execute(`return [...document.querySelectorAll("dialog[open] button[aria-pressed]")].map((b) => {
    const style = getComputedStyle(b);
    return [b.textContent.trim(), b.ariaPressed, style.borderTopColor === style.color];
  })`);
}

before(async () => {
  const files = {
    "Сезоны/Начало.md": entryText({ uid: uid(), title: "Начало сезонов", created: yesterday, date: dayFrom(-30) }),
    [dayFile]: entryText({ uid: uid(), title: yesterday, created: yesterday }, "Спокойный день"),
  };
  for (const t of [called, design, flowers]) files[`Дела/${t.uid}.md`] = entryText(t);
  ({ app, root } = await startWithJournal("evening", files));
});

after(() => app?.quit());

test("yesterday is finished with one priority carried, and this morning greets with its note", async () => {
  await click("//header/button[@aria-label='Назад']");
  await waitForMain("yesterday's plan", (text) => text.includes("Главное\n1 / 2"));
  await click(`//main${byText("Записать итог")}`);
  await s().waitFor("the evening's line focused", "return document.activeElement?.placeholder === 'Одна строка о дне'");
  const sheet = await dialogText();
  assert.match(sheet, /Что хочется запомнить\?\n+Спокойный день\n+Как всё сложилось\?/);
  assert.ok(!sheet.includes("Позвонить маме"), "a done task is not offered to carry");
  assert.deepEqual(await outcomes(), [
    ["Удалось", "true", true],
    ["Вышло иначе", "false", false],
  ]);

  await type("//dialog//textarea", "Хороший день");
  await type("//dialog//label[contains(., 'Записка себе')]/input", "Начать с макета");
  await click("//dialog//summary");
  await click("//dialog//label[contains(., 'Отправить макет')]/input");
  await s().screenshot("evening-sheet-light");
  await click(`//dialog${byText("Завершить день")}`);
  await dialogClosed();

  const closed = await fileOnDisk(root, dayFile, (text) => field(text, "closed") === "yes");
  assert.deepEqual(
    ["mainCount", "mainDone", "review", "toSelf", "planned", "eveningOutcome"].map((name) => field(closed, name)),
    ["2", "1", "Хороший день", "Начать с макета", "", ""],
  );
  assert.ok(closed.endsWith("---\nСпокойный день"), "the intention stays as it was");
  const carried = await fileOnDisk(root, `Дела/${design.uid}.md`, (text) => field(text, "date") === today);
  assert.deepEqual([field(carried, "moves"), field(carried, "main")], ["1", ""]);
  assert.equal(field(read(path.join(root, `Дела/${flowers.uid}.md`)), "date"), yesterday);

  await waitForMain("the closed day", (text) =>
    /Вечер\nХороший день\nУтро · Спокойный день\nЗаписка себе\nНачать с макета/.test(text),
  );
  await s().screenshot("evening-closed-light");

  await click("//header/button[@aria-label='Сегодня']");
  await waitForMain(
    "this morning",
    (text) => /Записка себе\nНачать с макета/.test(text) && text.includes("Отправить макет"),
  );
  await s().screenshot("evening-next-morning-light");
});

test("Ctrl+Shift+E opens the evening in the dark, and the closed day is reopened", async () => {
  await setTheme("dark");
  await s().keys(chord(CTRL, SHIFT, "e"));
  await s().waitFor("the evening sheet", async () => (await dialogText()).includes("Что хочется запомнить?"));
  await click(`//dialog${byText("Вышло иначе")}`);
  await s().waitFor("the step field", async () =>
    s().execute("return !!document.querySelector(\"dialog input[placeholder='Один шаг на завтра (необязательно)']\")"),
  );
  assert.deepEqual(await outcomes(), [
    ["Удалось", "false", false],
    ["Вышло иначе", "true", true],
  ]);
  await s().screenshot("evening-sheet-dark");
  await s().keys(chord(ESCAPE));
  await dialogClosed();

  await click("//header/button[@aria-label='Назад']");
  await waitForMain("the closed day", (text) => text.includes("Изменить итог"));
  await s().screenshot("evening-closed-dark");
  await click(`//main${byText("Продолжить день")}`);
  const reopened = await fileOnDisk(root, dayFile, (text) => field(text, "closed") === "");
  assert.deepEqual(
    ["mainCount", "mainDone", "review", "toSelf"].map((name) => field(reopened, name)),
    ["", "", "Хороший день", "Начать с макета"],
  );
  await waitForMain("the day plan again", (text) => text.includes("Главное\n1 / 1") && text.includes("Записать итог"));
  await setTheme("light");
});

test('on a day ahead the evening asked from the "Ещё" sheet closes the sheet and says the day is ahead', async () => {
  await click("//header/button[@aria-label='Сегодня']");
  await click("//header/button[@aria-label='Вперёд']");
  try {
    await click("//header/button[@aria-label='Ещё']");
    await click(`//dialog${byText("Записать итог")}`);
    await dialogClosed();
    const notice = "return document.querySelector('.toast[role=status] span')?.textContent ?? null";
    assert.equal(await s().waitFor("the notice", notice), "Этот день ещё впереди.");
    await s().screenshot("evening-day-ahead");
  } finally {
    if (await s().execute("return !!document.querySelector('dialog[open]')")) await s().keys(chord(ESCAPE));
    await click("//header/button[@aria-label='Сегодня']");
  }
});
