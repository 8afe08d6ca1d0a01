// A whole day lived with the keyboard alone in the real window: every control is reached with
// Tab and used with Enter or Space, and each step is checked in the journal's files.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { queueChoices } from "./lib/app.mjs";
import { startInNewHome } from "./lib/start.mjs";
import { dayFrom, entryFiles, fileOnDisk, read, until } from "./lib/journal.mjs";
import { CTRL, ESCAPE, SHIFT, chord } from "./lib/keys.mjs";

const TAB = "\uE004";
const ENTER = "\uE007";
const SPACE = " ";

let app;
let home;
let root;
const s = () => app.session;
const today = dayFrom(0);
const field = (text, name) => new RegExp(`\\n${name}: "([^"]*)"`).exec(text)?.[1] ?? "";

const press = (key) => s().keys(chord(key));

async function typeText(text) {
  await s().keys(
    [...text].flatMap((value) => [
      { type: "keyDown", value },
      { type: "keyUp", value },
    ]),
  );
}

/** What the focused element says: its name, its placeholder, or its own words. */
const focused = () =>
  s().execute(`const e = document.activeElement;
    return [e.getAttribute("aria-label") || e.placeholder || e.innerText.trim(), e.closest("dialog") ? "dialog" : "page"]`);

/**
 * Presses Tab until the focus is on the control named `name` (its aria-label, placeholder or
 * words) and answers the names passed on the way; it fails when the control is never reached.
 */
async function tabTo(name, within = 80) {
  const passed = [];
  for (let n = 0; n < within; n++) {
    const [now] = await focused();
    if (now === name) return passed;
    passed.push(now);
    await press(TAB);
  }
  assert.fail(`Tab never reached ${JSON.stringify(name)}; it passed ${JSON.stringify(passed)}`);
}

const dialogOpen = () => s().execute("return !!document.querySelector('dialog[open]')");

before(async () => {
  ({ app, home } = await startInNewHome("keyboard"));
  root = path.join(home.journals, "Lumeth Day");
});

after(() => app?.quit());

test("a day is lived with the keyboard alone", async () => {
  queueChoices(home, home.journals);
  await tabTo("Создать дневник…");
  await press(ENTER);
  await s().waitFor("the workspace", "return !!document.querySelector('.workspace')");

  // The morning: the intention, the first task, and the start.
  await tabTo("Например, спокойно поужинать с семьёй");
  await typeText("Dinner with family");
  await tabTo("Например, отправить макет до обеда");
  await typeText("Send the mockup");
  await tabTo("Начать день");
  await press(ENTER);
  await fileOnDisk(root, `Дни/${today}.md`, (text) => text.endsWith("---\nDinner with family"));

  // The notice's polite live region is in place before a notice is put into it.
  assert.equal(await s().execute("return document.querySelectorAll('[role=status]').length"), 1);
  // A second task from the plan's field, then its star.
  const addField = await s().waitFor(
    "the add field",
    "return document.querySelector('main .form input')?.getAttribute('aria-label')",
  );
  await tabTo(addField);
  await typeText("Call the bank");
  await press(ENTER);
  await s().waitFor("the new row", "return document.querySelector('main').innerText.includes('Call the bank')");
  await s().waitFor(
    "the notice in the live region",
    "return document.querySelector('[role=status]').textContent.includes('Сохранено')",
  );
  const task = () =>
    entryFiles(root, "Дела")
      .map((name) => read(path.join(root, "Дела", name)))
      .find((text) => field(text, "title") === "Call the bank");
  assert.ok(task(), "the task is saved");

  const onRow = (label) =>
    s().execute(
      `const e = document.activeElement;
       return (e.getAttribute("aria-label") || e.innerText.trim()) === arguments[0] &&
         !!e.closest(".task")?.innerText.includes("Call the bank");`,
      label,
    );
  /** Tabs to the button of that label (or, without one, those words) in the row of the new task. */
  async function tabToRow(label) {
    for (let n = 0; n < 80; n++) {
      if (await onRow(label)) return;
      await press(TAB);
    }
    assert.fail(`Tab never reached the row's ${label}`);
  }

  // The plan's field adds a priority: Space takes its star away and Enter gives it back.
  assert.equal(field(task(), "main"), "yes");
  await tabToRow("Главное");
  await press(SPACE);
  await until("the star taken away", () => field(task(), "main") === "");
  // The row moves into the other list and the focus goes with it.
  await s().waitFor("the focus on the moved row's star", async () => {
    const [name] = await focused();
    return (
      name === "Главное" &&
      s().execute("return document.activeElement.closest('.task').innerText.includes('Call the bank')")
    );
  });
  await tabToRow("Главное");
  await press(ENTER);
  await until("the star given back", () => field(task(), "main") === "yes");

  // The row's own keys, named to screen readers beside the buttons' own tooltips, work from any of its
  // controls: S takes the star away and gives it back, M opens the menu.
  assert.deepEqual(
    await s().execute(
      `const row = [...document.querySelectorAll("main .task")].find((r) => r.innerText.includes("Call the bank"));
       return [...row.querySelectorAll("[aria-keyshortcuts]")].map((b) => [b.getAttribute("aria-keyshortcuts"), b.title]);`,
    ),
    [
      ["D", "Завершить дело"],
      ["S", "Главное"],
      ["M", "Ещё"],
    ],
  );
  await tabToRow("Call the bank");
  await press("s");
  await until("the star taken away by its key", () => field(task(), "main") === "");
  await s().waitFor("the focus on the moved row's name", () => onRow("Call the bank"));
  await press("s");
  await until("the star given back by its key", () => field(task(), "main") === "yes");
  await s().waitFor("the focus on the row's name again", () => onRow("Call the bank"));
  await press("m");
  await s().waitFor("the task menu by its key", dialogOpen);
  await press(ESCAPE);
  await s().waitFor("the menu to close", async () => !(await dialogOpen()));
  assert.ok(await onRow("Call the bank"), "the focus comes back to the row's name");

  // The task menu opens with Enter and gives the focus back to its button on Escape.
  await tabToRow("Ещё");
  await press(ENTER);
  await s().waitFor("the task menu", dialogOpen);
  const [, inside] = await focused();
  assert.equal(inside, "dialog", "the focus moves into the sheet");
  await press(ESCAPE);
  await s().waitFor("the menu to close", async () => !(await dialogOpen()));
  assert.equal((await focused())[0], "Ещё", "the focus comes back to the menu button");

  // A passing thought with Ctrl+N, written with Enter.
  await s().keys(chord(CTRL, "n"));
  await s().waitFor("the quick sheet", async () => (await focused())[0] === "Что пришло в голову?");
  await typeText("Buy stamps");
  await press(ENTER);
  await s().waitFor("the quick sheet to close", async () => !(await dialogOpen()));
  await until("the thought in the Inbox", () =>
    entryFiles(root, "Дела").some((name) => {
      const text = read(path.join(root, "Дела", name));
      return field(text, "title") === "Buy stamps" && !field(text, "date");
    }),
  );

  await tabToRow("Завершить дело");
  await press(SPACE);
  await until("the task done", () => field(task(), "done") === "yes");
  // D undoes the tick and ticks it again, each once the row shows the last one.
  const ticked = (state) =>
    s().waitFor(`the focused tick to show ${state}`, async () => {
      const pressed = await s().execute("return document.activeElement.getAttribute('aria-pressed')");
      return (await onRow("Завершить дело")) && pressed === state;
    });
  await ticked("true");
  await press("d");
  await until("the task open again by its key", () => field(task(), "done") === "");
  await ticked("false");
  await press("d");
  await until("the task done by its key", () => field(task(), "done") === "yes");
  await ticked("true");

  // The evening: the line about the day and the close.
  await s().keys(chord(CTRL, SHIFT, "e"));
  await s().waitFor("the evening's line", async () => (await focused())[0] === "Одна строка о дне");
  await typeText("A calm day");
  const order = await tabTo("Завершить день");
  assert.ok(
    order.every((name) => name !== "Закрыть"),
    `Tab goes down the sheet to its end before the close button: ${JSON.stringify(order)}`,
  );
  await press(ENTER);
  const closed = await fileOnDisk(root, `Дни/${today}.md`, (text) => field(text, "closed") === "yes");
  assert.equal(field(closed, "review"), "A calm day");
  await s().waitFor("the closed day", "return document.querySelector('main').innerText.includes('A calm day')");
  await s().screenshot("keyboard-day-closed");
});

test("the sidebar's divider moves with the arrow keys and Tab stays inside an open sheet", async () => {
  const width = () => s().execute("return document.querySelector('aside').getBoundingClientRect().width");
  const before = await width();
  await tabTo("Ширина панели");
  await press("\uE014");
  await s().waitFor("a wider panel", async () => (await width()) > before);
  await press("\uE012");
  await press("\uE012");
  await s().waitFor("a narrower panel", async () => (await width()) < before);

  await s().keys(chord(CTRL, "k"));
  await s().waitFor("the search sheet", dialogOpen);
  for (let n = 0; n < 12; n++) {
    await press(TAB);
    const [, where] = await focused();
    assert.equal(where, "dialog", `Tab ${n + 1} left the open sheet`);
  }
  await press(ESCAPE);
});
