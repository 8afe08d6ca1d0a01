// The restart page in the real window after five days away: the promise, two old Inbox items
// archived in one batch that one undo brings back, and the return to today.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { byText, controls } from "./lib/controls.mjs";
import { dayFrom, entryFiles, entryText, field, fileOnDisk, read, uid } from "./lib/journal.mjs";
import { startWithJournal } from "./lib/start.mjs";

let app;
let root;
const s = () => app.session;
const { click, type, mainText, waitForMain, setTheme } = controls(s);
const today = dayFrom(0);
const undo = "//*[contains(@class,'toast')]//button[normalize-space(.)='Отменить']";

const item = (title, created, fields = {}) => ({ uid: uid(), title, created, ...fields });
const idea = item("Старая идея", dayFrom(-30));
const thought = item("Забытая мысль", dayFrom(-22));
const edge = item("Мысль трёхнедельной давности", dayFrom(-21));
const book = item("Вернуть книгу", dayFrom(-9), { person: "Оля", date: dayFrom(-4) });

before(async () => {
  const lived = dayFrom(-5);
  const files = {
    "Сезоны/Начало.md": entryText({ uid: uid(), title: "Начало сезонов", created: lived, date: dayFrom(-60) }),
    [`Дни/${lived}.md`]: entryText({ uid: uid(), title: lived, created: lived }, "Раньше"),
  };
  for (const t of [idea, thought, edge, book]) files[`Дела/${t.uid}.md`] = entryText(t);
  ({ app, root } = await startWithJournal("restart", files));
});

after(() => app?.quit());

test("after five days away the restart page lets two old items go, and one undo brings both back", async () => {
  await click(`//main${byText("Перезапуск за 10 минут")}`);
  await waitForMain("the restart page", (text) => text.includes("С возвращением"));
  const shown = await mainText();
  assert.match(
    shown,
    /С возвращением\nПропущенные дни можно оставить пустыми\.\nОля · Вернуть книгу\nСтарая идея\nЗабытая мысль\n/,
  );
  assert.ok(!shown.includes("Мысль трёхнедельной давности"), "an item 21 days old is not old yet");
  assert.ok(!shown.includes("В архив"), "nothing is ticked yet");
  await setTheme("dark");
  await s().screenshot("restart-dark");
  await setTheme("light");

  await click("//main//label[contains(., 'Старая идея')]/input");
  await click("//main//label[contains(., 'Забытая мысль')]/input");
  await s().screenshot("restart-light");
  await click(`//main${byText("В архив")}`);
  // One batch, but its files are renamed into place one after the other.
  for (const t of [idea, thought])
    await fileOnDisk(root, `Дела/${t.uid}.md`, (text) => field(text, "archived") === "yes");
  await waitForMain("the items gone", (text) => !text.includes("Старая идея") && !text.includes("В архив"));

  await click(undo);
  for (const t of [idea, thought]) await fileOnDisk(root, `Дела/${t.uid}.md`, (text) => field(text, "archived") === "");
  await waitForMain("the items back", (text) => text.includes("Старая идея\nЗабытая мысль"));
});

test("the return to today starts the day resumed, with the step and the commitment", async () => {
  const known = new Set(entryFiles(root, "Дела"));
  await type("//main//input[@placeholder='Договорённость']", "Перенести встречу");
  await type("//main//input[@placeholder='Что сегодня важно для вас?']", "Вернуться спокойно");
  await type("//main//input[@placeholder='Один маленький шаг']", "Разобрать почту");
  await click(`//main${byText("Вернуться к сегодняшнему дню")}`);
  const day = await fileOnDisk(root, `Дни/${today}.md`, (text) => field(text, "resumed") === "yes");
  assert.ok(day.endsWith("---\nВернуться спокойно"));
  const made = await s().waitFor("the two new tasks", () => {
    const fresh = entryFiles(root, "Дела").filter((name) => !known.has(name));
    return fresh.length === 2 && fresh;
  });
  const tasks = made.map((name) => read(path.join(root, "Дела", name)));
  const byTitle = Object.fromEntries(tasks.map((text) => [field(text, "title"), text]));
  assert.deepEqual(
    ["date", "main", "person"].map((name) => field(byTitle["Разобрать почту"], name)),
    [today, "yes", ""],
  );
  assert.deepEqual(
    ["date", "main", "person"].map((name) => field(byTitle["Перенести встречу"], name)),
    [today, "", "Договорённость"],
  );
  await waitForMain(
    "today's plan",
    (text) => /Намерение дня\nВернуться спокойно/.test(text) && text.includes("Разобрать почту"),
  );
  await s().screenshot("restart-today");
});

test("on a day begun, the restart page shows its intention in the field, and a change to it is written", async () => {
  const file = path.join(root, `Дни/${today}.md`);
  const begun = read(file);
  try {
    await click("//aside/button[normalize-space(.)='Перезапуск']");
    await waitForMain("the restart page", (text) => text.includes("С возвращением"));
    const fields = await s().execute(
      "return [...document.querySelectorAll('main input:not([type=checkbox])')].map((f) => [f.placeholder, f.value])",
    );
    assert.deepEqual(fields, [
      ["Договорённость", ""],
      ["Что сегодня важно для вас?", "Вернуться спокойно"],
      ["Один маленький шаг", ""],
    ]);
    await s().screenshot("restart-begun-day");
    await type("//main//input[@placeholder='Что сегодня важно для вас?']", "Вернуться без спешки");
    await click(`//main${byText("Вернуться к сегодняшнему дню")}`);
    await fileOnDisk(root, `Дни/${today}.md`, (text) => text.endsWith("---\nВернуться без спешки"));
    await waitForMain("today's plan", (text) => /Намерение дня\nВернуться без спешки/.test(text));
  } finally {
    fs.writeFileSync(file, begun);
  }
});
