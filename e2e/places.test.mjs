// Task rows keep their places under the pointer in the real window: a task ticked or starred with
// a click stays where it was while the pointer is over its list, so the next click cannot land on
// the task that would have slid under it, and the lists settle once the pointer leaves or 2 s pass
// without a click. Each click is checked in the journal's files.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { launch, makeHome, queueChoices, quitAndRemove } from "./lib/app.mjs";
import { dayFrom, entryText, field, fileOnDisk, prepareJournal, uid } from "./lib/journal.mjs";
import { chord, CTRL } from "./lib/keys.mjs";

const today = dayFrom(0);
let app;
let home;
let root;
const s = () => app.session;

const tasks = {
  "Купить хлеб": { main: "yes" },
  "Позвонить врачу": { main: "yes" },
  "Полить цветы": {},
  "Ответить на письмо": {},
  "Забрать посылку": {},
};
const files = {};

before(async () => {
  home = makeHome("places");
  root = path.join(home.journals, "places");
  const journal = { [`Дни/${today}.md`]: entryText({ created: today, title: today, uid: uid() }, "Спокойный день") };
  for (const [title, extra] of Object.entries(tasks)) {
    const id = uid();
    files[title] = `Дела/${id}.md`;
    journal[files[title]] = entryText({ created: today, date: today, title, uid: id, ...extra });
  }
  prepareJournal(root, journal);
  app = await launch(home);
  queueChoices(home, root);
  await s().keys(chord(CTRL, "o"));
  await s().waitFor("the day plan", "return document.querySelectorAll('main .rows').length === 2");
});

after(() => quitAndRemove(app, home));

/** Each task list of the day plan: its rows' titles, and which rows are done or leaving. */
const lists = () =>
  s().execute(`return [...document.querySelectorAll("main .rows")].map((list) =>
    [...list.querySelectorAll(".task")].map((row) => {
      const title = row.querySelector(".taskname").firstChild.textContent.trim();
      return title + (row.classList.contains("done") ? " ✓" : "") + (row.classList.contains("leaving") ? " …" : "");
    }))`);

/** The middle of a row's button, in the window's coordinates. */
const buttonAt = (title, label) =>
  s().execute(
    `const row = [...document.querySelectorAll("main .task")].find((r) => r.querySelector(".taskname").innerText.startsWith(arguments[0]));
     const box = row.querySelector("button[aria-label='" + arguments[1] + "']").getBoundingClientRect();
     return [Math.round(box.x + box.width / 2), Math.round(box.y + box.height / 2)];`,
    title,
    label,
  );

/** What lies under a point: the title of its task row and the label of its button. */
const under = ([x, y]) =>
  s().execute(
    `const hit = document.elementFromPoint(arguments[0], arguments[1]);
     return [hit?.closest(".task")?.querySelector(".taskname").firstChild.textContent.trim() ?? null,
       hit?.closest("button")?.getAttribute("aria-label") ?? null];`,
    x,
    y,
  );

async function pointer(...actions) {
  await s().call("POST", "/actions", {
    actions: [{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions }],
  });
}
const moveTo = ([x, y]) => ({ type: "pointerMove", duration: 0, origin: "viewport", x, y });
const press = [
  { type: "pointerDown", button: 0 },
  { type: "pointerUp", button: 0 },
];

async function settled(what, expected) {
  let seen;
  await s()
    .waitFor(what, async () => JSON.stringify((seen = await lists())) === JSON.stringify(expected))
    .catch(() => assert.fail(`${what}: the lists show ${JSON.stringify(seen)}`));
}

const away = () =>
  s().execute(
    "const b = document.querySelector('header b').getBoundingClientRect(); return [Math.round(b.x + 5), Math.round(b.y + 5)]",
  );

test("a task ticked with a click keeps its place under the pointer until the pointer leaves its list", async () => {
  const [[first, second], others] = await lists();
  const spot = await buttonAt(first, "Завершить дело");
  const next = await buttonAt(second, "Завершить дело");
  await pointer(moveTo(spot), ...press);
  await fileOnDisk(root, files[first], (text) => field(text, "done") === "yes");
  await settled("the ticked row drawn done in its place", [[`${first} ✓`, second], others]);
  assert.deepEqual(await under(spot), [first, "Завершить дело"], "the pointer is still on the ticked task");
  assert.deepEqual(await under(next), [second, "Завершить дело"], "the next task has not slid up");
  await s().screenshot("places-ticked-held");

  await pointer(moveTo(await away()));
  await settled("the done task after the open one once the pointer left", [[second, `${first} ✓`], others]);
  await s().screenshot("places-ticked-settled");
});

test("a second click lands on the task that was under the pointer, not on the one below it", async () => {
  const [priorities, [one, two, three]] = await lists();
  const secondSpot = await buttonAt(two, "Завершить дело");
  await pointer(moveTo(await buttonAt(one, "Завершить дело")), ...press);
  await fileOnDisk(root, files[one], (text) => field(text, "done") === "yes");
  await pointer(moveTo(secondSpot), ...press);
  await fileOnDisk(root, files[two], (text) => field(text, "done") === "yes");
  await settled("both ticked rows in their places", [priorities, [`${one} ✓`, `${two} ✓`, three]]);
  assert.equal(field(await fileOnDisk(root, files[three], Boolean), "done"), "", "the task below was left open");
  await s().screenshot("places-two-ticks-held");

  await pointer(moveTo(await away()));
  await settled("the open task first once the pointer left", [priorities, [three, `${one} ✓`, `${two} ✓`]]);
});

test("a task starred with a click waits, dimmed, in the list it left until 2 s pass without a click", async () => {
  const [priorities, [open, ...done]] = await lists();
  const below = done[0].replace(/ ✓$/, "");
  const before = await buttonAt(below, "Завершить дело");
  await pointer(moveTo(await buttonAt(open, "Главное")), ...press);
  await fileOnDisk(root, files[open], (text) => field(text, "main") === "yes");
  await settled("the starred row leaving from its place", [priorities, [`${open} …`, ...done]]);
  assert.deepEqual(await buttonAt(below, "Завершить дело"), before, "the rows below it have not moved");
  await s().screenshot("places-starred-held");

  // The pointer stays where it was; the lists settle by themselves.
  await s().waitFor("the starred task among the priorities", async () => {
    const [top, rest] = await lists();
    return top.includes(open) && JSON.stringify(rest) === JSON.stringify(done);
  });
  await s().screenshot("places-starred-settled");
});
