// The journal in the page: creating and opening, outside changes after the debounce, and
// what a save leaves on disk.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { launch, makeHome, queueChoices } from "./lib/app.mjs";
import { chord, CTRL, ESCAPE } from "./lib/keys.mjs";

let app;
let home;

const pad = (n) => String(n).padStart(2, "0");
const localDate = (d) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
const today = localDate(new Date());
const monday = (() => {
  const d = new Date();
  d.setHours(12);
  d.setDate(d.getDate() - ((d.getDay() + 6) % 7));
  return localDate(d);
})();

const task = (uid, title, extra = "") =>
  `---\nlumethday: 1\n${extra}created: "${today}"\ntitle: "${title}"\nuid: "${uid}"\n---\n`;
const uids = [
  "0F8D5C3A-1B2C-4D5E-8F90-A1B2C3D4E5F6",
  "67E55044-10B1-426F-9247-BB680E5FE0C8",
  "5B1C2D3E-4F50-4617-8899-AABBCCDDEEFF",
];

const shown = (css) => `return !!document.querySelector(${JSON.stringify(css)})`;
const inboxCount = "(document.querySelector('nav small')?.textContent ?? '')";

// The season anchor as the writer lays it out: sorted keys, quoted values, empty body.
function anchorText(uid, date) {
  return `---\nlumethday: 1\ncreated: "${today}"\ndate: "${date}"\ntitle: "Начало сезонов"\nuid: "${uid}"\n---\n`;
}

before(async () => {
  home = makeHome("session");
  app = await launch(home);
});

after(async () => {
  await app?.quit();
});

test("creating a journal saves the season anchor byte for byte", async () => {
  const s = app.session;
  queueChoices(home, home.journals);
  await s.click(".welcome button.primary");
  await s.waitFor(
    "the notice naming the new journal",
    "return document.querySelector('.toast')?.textContent.includes(arguments[0])",
    20000,
    `Дневник создан: ${path.join(home.journals, "Lumeth Day")}`,
  );
  const file = path.join(home.journals, "Lumeth Day", "Сезоны", "Начало.md");
  const text = fs.readFileSync(file, "utf8");
  const uid = text.match(/uid: "([0-9A-F-]{36})"/)?.[1];
  assert.ok(uid, text);
  assert.equal(text, anchorText(uid, monday));
  assert.equal(fs.statSync(file).mode & 0o777, 0o600);
});

test("an opened journal shows its entries and follows outside changes", async () => {
  const s = app.session;
  const root = path.join(home.journals, "existing");
  fs.mkdirSync(path.join(root, "Дела"), { recursive: true });
  uids.forEach((uid, i) => fs.writeFileSync(path.join(root, `Дела/${uid}.md`), task(uid, `Дело ${i}`)));
  fs.writeFileSync(path.join(root, "Дела/broken.md"), "not an entry");
  queueChoices(home, root);
  await s.keys(chord(CTRL, "o"));
  await s.waitFor(
    "the skipped notice",
    "return document.querySelector('.toast')?.textContent.includes('Не удалось прочитать часть записей')",
  );
  assert.equal(await s.execute(`return ${inboxCount}`), "3");

  fs.writeFileSync(path.join(root, `Дела/${uids[0]}.md`), task(uids[0], "Дело 0", 'archived: "yes"\n'));
  await s.waitFor("the archived task to leave the Inbox", `return ${inboxCount} === "2"`);
  fs.rmSync(path.join(root, `Дела/${uids[1]}.md`));
  await s.waitFor("the deleted task to disappear", `return ${inboxCount} === "1"`);
  assert.equal(
    fs.readFileSync(path.join(root, "Дела/broken.md"), "utf8"),
    "not an entry",
    "unreadable files stay as they are",
  );
});

test("an empty folder asks first: Escape goes back to the journal open before, Start makes it a journal", async () => {
  const s = app.session;
  const empty = path.join(home.journals, "empty");
  fs.mkdirSync(empty);
  queueChoices(home, empty);
  await s.keys(chord(CTRL, "o"));
  await s.waitFor(
    "the confirm sheet",
    "return document.querySelector('dialog[open]')?.textContent.includes('Начать в этой папке?')",
  );
  assert.match(await s.execute("return document.querySelector('dialog[open]').textContent"), new RegExp(empty));
  await s.keys(chord(ESCAPE));
  await s.waitFor("the journal open before", `return !document.querySelector('dialog[open]') && ${inboxCount} === "1"`);
  assert.deepEqual(fs.readdirSync(empty), []);

  queueChoices(home, empty);
  await s.keys(chord(CTRL, "o"));
  await s.waitFor("the confirm sheet again", shown("dialog[open] button.primary"));
  await s.click("dialog[open] button.primary");
  await s.waitFor(
    "the workspace",
    "return !document.querySelector('dialog[open]') && !!document.querySelector('.workspace')",
  );
  const text = fs.readFileSync(path.join(empty, "Сезоны", "Начало.md"), "utf8");
  assert.equal(text, anchorText(text.match(/uid: "([0-9A-F-]{36})"/)[1], monday));
});
