// Notes, the editor, search, the archive, attachments, version history and the settings,
// driven through the real window; every save is checked against the files on disk.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { byText, controls } from "./lib/controls.mjs";
import { queueChoices } from "./lib/app.mjs";
import { dayFrom, fileOnDisk, read, until } from "./lib/journal.mjs";
import { readPng } from "./lib/pixels.mjs";
import { startWithNewJournal } from "./lib/start.mjs";

let app;
let home;
let root;

const uidPattern = "[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}";

const today = () => dayFrom(0);

const s = () => app.session;

const { element, click, type, dialogClosed, dialogText, showPage } = controls(s);
const fieldValue = (css) => s().execute("return document.querySelector(arguments[0]).value", css);

/**
 * Screenshots the open sheet and checks that its first drop-down is drawn as a field: inside it
 * the sheet's paper, along its top the sheet's line.
 */
async function dropDownDrawnAsField(name) {
  const [select, sheet] = await s().execute(`return ["dialog[open] select", "dialog[open]"].map((css) => {
    const box = document.querySelector(css).getBoundingClientRect();
    return [box.left, box.top, box.width, box.height].map(Math.ceil);
  })`);
  const shot = readPng(await s().screenshot(name));
  const [x, y, width, height] = select;
  const [left, top, across] = sheet;
  assert.deepEqual(
    [shot.pixel(x + width - 60, y + Math.round(height / 2)), shot.pixel(x + Math.round(width / 2), y)],
    [shot.pixel(left + 8, top + 60), shot.pixel(left + Math.round(across / 2), top)],
    name,
  );
}

async function waitForText(text) {
  await s().waitFor(`the text ${text}`, "return document.body.innerText.includes(arguments[0])", 20000, text);
}

/** Waits for the fake opener's next line. */
async function nextOpened(before) {
  await until("the opener", () => read(home.openedLog).length > before.length);
  return read(home.openedLog).slice(before.length).trim();
}

const notes = () => (fs.existsSync(path.join(root, "Заметки")) ? fs.readdirSync(path.join(root, "Заметки")) : []);

async function newNoteFile(before) {
  const [added] = await until("a new note file", () => {
    const found = notes().filter((name) => !before.includes(name));
    return found.length && found;
  });
  return `Заметки/${added}`;
}

const noteText = (uid, fields, body) =>
  "---\nlumethday: 1\n" +
  Object.entries(fields)
    .map(([k, v]) => `${k}: ${JSON.stringify(v)}\n`)
    .join("") +
  `uid: "${uid}"\n---\n${body}`;

async function openNote(title) {
  await showPage("Заметки");
  await click(
    `//main//button[contains(@class,'wide') and .//span[starts-with(normalize-space(.), ${JSON.stringify(title)})]]`,
  );
  await s().waitFor("the editor", "return document.querySelector('dialog[open] .form') !== null");
}

async function save() {
  await click(byText("Сохранить"));
  await dialogClosed().catch(async () => assert.fail(`the editor stayed open: ${await dialogText()}`));
}

async function createNote(title, body) {
  await showPage("Заметки");
  const before = notes();
  await click(byText("Новая заметка"));
  await type("//dialog//input[@placeholder='Название']", title);
  await type("//dialog//textarea", body);
  await save();
  return newNoteFile(before);
}

/** Keys typed into a field where it stands, without emptying it first. */
async function press(xpath, keys) {
  await s().call("POST", `/element/${await element(xpath)}/value`, { text: keys });
}

async function searchAndOpen(query, title) {
  await dialogClosed();
  await click("//header/button[@aria-label='Поиск']");
  await type("//dialog//input[@placeholder='Поиск по папке']", query);
  await click(`//dialog//*[contains(@class,'taskname') and starts-with(normalize-space(.), ${JSON.stringify(title)})]`);
  await s().waitFor("the editor", "return document.querySelector('dialog[open] .form') !== null");
}

before(async () => {
  ({ app, home, root } = await startWithNewJournal("entries"));
});

after(() => app?.quit());

let shopping;

test("a note made on the notes page is edited, archived, found and restored", async () => {
  await showPage("Заметки");
  await click(byText("Новая заметка"));
  const uid = await fieldValue("dialog input[placeholder='Название']");
  assert.match(uid, new RegExp(`^${uidPattern}$`));
  assert.match(await dialogText(), /^Заметка\n/);
  await s().screenshot("entries-new-note");
  await type("//dialog//input[@placeholder='Название']", "Список покупок");
  await type("//dialog//textarea", "Молоко и яблоки");
  const before = notes();
  await save();
  shopping = await newNoteFile(before);
  assert.equal(shopping, `Заметки/${uid}.md`);
  const created = { created: today(), title: "Список покупок" };
  assert.equal(await fileOnDisk(root, shopping, Boolean), noteText(uid, created, "Молоко и яблоки"));
  await waitForText("Молоко и яблоки");
  await s().screenshot("entries-notes-page");

  // Enter in the title saves, as in a form; with the title blank it saves nothing.
  await openNote("Список покупок");
  await type("//dialog//textarea", "Молоко, яблоки и корица");
  await type("//dialog//input[@placeholder='Название']", " \uE007");
  await type("//dialog//input[@placeholder='Название']", "Список покупок\uE007");
  await dialogClosed();
  await fileOnDisk(root, shopping, (text) => text === noteText(uid, created, "Молоко, яблоки и корица"));

  await openNote("Список покупок");
  await click(byText("В архив"));
  await dialogClosed();
  await fileOnDisk(
    root,
    shopping,
    (text) => text === noteText(uid, { archived: "yes", ...created }, "Молоко, яблоки и корица"),
  );
  await s().waitFor(
    "the note to leave the notes page",
    "return !document.querySelector('main').innerText.includes('Список покупок')",
  );

  await click("//header/button[@aria-label='Поиск']");
  await type("//dialog//input[@placeholder='Поиск по папке']", "КОРИЦА");
  await s().waitFor(
    "the archived note among the results",
    "return document.querySelector('dialog[open]').innerText.includes('Список покупок')",
  );
  assert.match(await dialogText(), /Список покупок\s+Молоко, яблоки и корица\s+Вернуть/);
  await s().screenshot("entries-search");
  await type("//dialog//input[@placeholder='Поиск по папке']", "   ");
  await s().waitFor(
    "no results for blanks",
    "return !document.querySelector('dialog[open]').innerText.includes('Список покупок')",
  );
  await click("//dialog//button[@aria-label='Закрыть']");

  await showPage("Архив");
  await s().screenshot("entries-archive");
  await click(
    `//main//div[contains(@class,'wide') and contains(., 'Список покупок')]/button[normalize-space(.)='Вернуть']`,
  );
  await fileOnDisk(root, shopping, (text) => text === noteText(uid, created, "Молоко, яблоки и корица"));
  await waitForText("В архиве пока пусто");
});

test("a Markdown file is imported as a note that is written only on saving", async () => {
  const source = path.join(home.dir, "Идеи.MD");
  fs.writeFileSync(source, "# Идеи\n\nпервая мысль");
  queueChoices(home, source);
  await showPage("Заметки");
  const before = notes();
  await click(byText("Импорт Markdown…"));
  await s().waitFor(
    "the editor on the import",
    "return document.querySelector('dialog[open] textarea')?.value === '# Идеи\\n\\nпервая мысль'",
  );
  assert.equal(await fieldValue("dialog input[placeholder='Название']"), "Идеи");
  assert.deepEqual(notes(), before);
  await s().screenshot("entries-import");
  await save();
  const file = await newNoteFile(before);
  const uid = path.basename(file, ".md");
  assert.equal(
    fs.readFileSync(path.join(root, file), "utf8"),
    noteText(uid, { created: today(), title: "Идеи" }, "# Идеи\n\nпервая мысль"),
  );
});

test("an attached file is copied and linked from the body once the entry is saved", async () => {
  const source = path.join(home.dir, "Фото отпуска (1).png");
  fs.writeFileSync(source, "picture bytes");
  queueChoices(home, source);
  await openNote("Список покупок");
  assert.ok(!(await dialogText()).includes("Вложения"));
  await click(byText("Прикрепить копию"));
  await s().waitFor(
    "the link line",
    "return document.querySelector('dialog[open] textarea').value.includes('../Вложения/')",
  );
  const stored = fs.readdirSync(path.join(root, "Вложения"));
  assert.equal(stored.length, 1);
  assert.match(stored[0], /^[0-9a-f]{10}-Фото отпуска \(1\)\.png$/);
  assert.equal(fs.readFileSync(path.join(root, "Вложения", stored[0]), "utf8"), "picture bytes");
  const line = `\n[Фото отпуска (1).png](../Вложения/${encodeURIComponent(stored[0])})\n`;
  assert.ok(line.includes("%D0%A4%D0%BE%D1%82%D0%BE%20"));
  assert.ok(!(await fileOnDisk(root, shopping, Boolean)).includes("Вложения"));
  await s().waitFor(
    "the attachments link",
    "return document.querySelector('dialog[open]').innerText.includes('Вложения')",
  );
  await s().screenshot("entries-attached");
  await save();
  await fileOnDisk(root, shopping, (text) => text.endsWith("---\nМолоко, яблоки и корица" + line));

  await openNote("Список покупок");
  const opened = read(home.openedLog);
  await click(byText("Вложения"));
  assert.equal(await nextOpened(opened), path.join(root, "Вложения"));
  await click(byText("Отмена"));
  await dialogClosed();
});

test("the first version of an entry changed twice comes back from its history", async () => {
  const file = await createNote("Версии", "первая");
  const uid = path.basename(file, ".md");
  const fields = { created: today(), title: "Версии" };
  for (const body of ["вторая", "третья"]) {
    await openNote("Версии");
    await type("//dialog//textarea", body);
    await save();
    await fileOnDisk(root, file, (text) => text === noteText(uid, fields, body));
  }
  await openNote("Версии");
  await type("//dialog//textarea", "несохранённая правка");
  await click(byText("История"));
  await s().waitFor("the history sheet", "return document.querySelectorAll('dialog[open] details').length === 2");
  const summaries = await s().execute(
    "return [...document.querySelectorAll('dialog[open] summary')].map((e) => e.textContent)",
  );
  for (const summary of summaries) assert.match(summary, / · Версии$/);
  await click("(//dialog//details)[2]/summary");
  await s().screenshot("entries-history");
  assert.match(await s().execute("return document.querySelectorAll('dialog[open] details')[1].innerText"), /первая/);
  assert.match(await s().execute("return document.querySelectorAll('dialog[open] details')[0].textContent"), /вторая/);

  await click(byText("Назад"));
  await s().waitFor(
    "the editor again",
    "return document.querySelector('dialog[open] textarea')?.value === 'несохранённая правка'",
  );
  await click(byText("История"));
  await click("(//dialog//details)[2]/summary");
  await click(`(//dialog//details)[2]//button[normalize-space(.)='Восстановить']`);
  await s().waitFor(
    "the editor on the old version",
    "return document.querySelector('dialog[open] textarea')?.value === 'первая'",
  );
  await save();
  await fileOnDisk(root, file, (text) => text === noteText(uid, fields, "первая"));
  assert.equal(fs.readdirSync(path.join(root, "История", uid)).length, 3);
});

test("a file changed outside while its editor is open is not overwritten, and either text can be kept", async () => {
  const file = await createNote("Чужая правка", "моя версия");
  const uid = new RegExp(`uid: "(${uidPattern})"`).exec(fs.readFileSync(path.join(root, file), "utf8"))[1];
  const versions = () =>
    fs.readdirSync(path.join(root, "История", uid)).map((name) => read(path.join(root, "История", uid, name)));
  const outsideEdit = (body) => {
    const text = fs.readFileSync(path.join(root, file), "utf8").replace(/\n---\n[^]*$/, `\n---\n${body}`);
    fs.writeFileSync(path.join(root, file), text);
    return text;
  };
  const conflictBox = () =>
    s().waitFor(
      "the conflict box",
      "return document.querySelector('dialog[open] .conflict h2')?.textContent === arguments[0]",
      20000,
      "Запись изменена в другом месте",
    );

  await openNote("Чужая правка");
  const outside = outsideEdit("правка в другом редакторе");
  await type("//dialog//div[@class='sheet']//textarea", "правка здесь");
  await click(byText("Сохранить"));
  await conflictBox();
  assert.equal(await fieldValue("dialog .conflict textarea"), "правка в другом редакторе");
  // The sheet stays under the box with what was typed.
  assert.equal(await fieldValue("dialog .sheet textarea"), "правка здесь");
  assert.equal(fs.readFileSync(path.join(root, file), "utf8"), outside);
  await s().screenshot("entries-conflict");

  // Theirs: the file keeps the other text, the typed one goes to the history, the editor shows the disk.
  await click(byText("Взять другую"));
  await s().waitFor(
    "the editor on the disk's text",
    "return document.querySelector('dialog[open] .sheet textarea')?.value === 'правка в другом редакторе'",
  );
  assert.equal(fs.readFileSync(path.join(root, file), "utf8"), outside);
  assert.ok(
    versions().some((text) => text.endsWith("---\nправка здесь")),
    "the typed text is in the history",
  );

  // Mine, after a second outside edit: the file takes the typed text, the other goes to the history.
  const second = outsideEdit("вторая чужая правка");
  await type("//dialog//div[@class='sheet']//textarea", "снова моя");
  await click(byText("Сохранить"));
  await conflictBox();
  await click(byText("Оставить мою"));
  await dialogClosed();
  await fileOnDisk(root, file, (text) => text.endsWith("---\nснова моя"));
  assert.ok(versions().includes(second), "the replaced outside text is in the history");
});

test("a task and an archived day found by their date are edited by their own rules", async () => {
  const taskUid = "6A1F0C2E-3B4D-4E5F-8A9B-0C1D2E3F4A5B";
  const dayUid = "7B2A1D3F-4C5E-4F60-9B0C-1D2E3F4A5B6C";
  fs.mkdirSync(path.join(root, "Дела"), { recursive: true });
  fs.mkdirSync(path.join(root, "Дни"), { recursive: true });
  const task = `Дела/${taskUid}.md`;
  const day = "Дни/2026-03-02.md";
  fs.writeFileSync(
    path.join(root, task),
    `---\nlumethday: 1\ndate: "2026-03-02"\nmain: "yes"\nmoves: "1"\ntitle: "Отправить макет"\nuid: "${taskUid}"\n---\n`,
  );
  fs.writeFileSync(
    path.join(root, day),
    `---\nlumethday: 1\narchived: "yes"\nstop: "1080"\nuid: "${dayUid}"\n---\nСпокойный день`,
  );

  await searchAndOpen("2026-03-02", "Отправить макет");
  assert.match(await dialogText(), /^Дело\n/);
  assert.equal(await fieldValue("dialog input[type=date]"), "2026-03-02");
  assert.equal(await s().execute("return document.querySelector('dialog input[type=checkbox]').checked"), true);
  await s().screenshot("entries-task-editor");
  // The Russian date field starts with the day: typing 05 there makes it the 5th.
  await press("//dialog//input[@type='date']", "05");
  // The second forward move asks what is in the way; deciding later leaves the task as saved.
  await click(byText("Сохранить"));
  await s().waitFor(
    "the resolve sheet",
    "return document.querySelector('dialog[open]')?.innerText.includes(arguments[0])",
    20000,
    "Что мешает начать?",
  );
  await click(byText("Решить позже"));
  await dialogClosed();
  await fileOnDisk(
    root,
    task,
    (text) =>
      text === `---\nlumethday: 1\ndate: "2026-03-05"\nmoves: "2"\ntitle: "Отправить макет"\nuid: "${taskUid}"\n---\n`,
  );

  await searchAndOpen("спокойный", "2026-03-02");
  assert.match(await dialogText(), /^День\n+2026-03-02\n/);
  assert.equal(await fieldValue("dialog input[type=time]"), "18:00");
  assert.ok(!(await dialogText()).includes("Вернуть"), "a day has no archive toggle");
  await s().screenshot("entries-day-editor");
  // Backspace empties the hours, Arrow Right moves on, Backspace empties the minutes.
  await press("//dialog//input[@type='time']", "\uE003\uE014\uE003");
  await save();
  await fileOnDisk(
    root,
    day,
    (text) => text === `---\nlumethday: 1\narchived: "yes"\ntitle: "2026-03-02"\nuid: "${dayUid}"\n---\nСпокойный день`,
  );
});

test("minutes typed in any number notation are stored as their decimal number", async () => {
  const taskUid = "8C3B2E4A-5D6F-4A71-8C1D-2E3F4A5B6C7D";
  const task = `Дела/${taskUid}.md`;
  fs.writeFileSync(path.join(root, task), `---\nlumethday: 1\ntitle: "Позвонить в банк"\nuid: "${taskUid}"\n---\n`);
  for (const [typed, stored] of [
    ["1e3", "1000"],
    ["015", "15"],
    ["1.0", "1"],
  ]) {
    await searchAndOpen("банк", "Позвонить в банк");
    await type("//dialog//input[@type='number']", typed);
    await save();
    await fileOnDisk(root, task, (text) => text.includes(`\nminutes: "${stored}"\n`));
  }
});

test("the folder page and the about sheet reach the desktop", async () => {
  await click(`//aside//button[normalize-space(.)='Моя папка']`);
  await s().waitFor("the folder page", "return document.querySelector('main h1')?.textContent === 'Моя папка'");
  const count = fs
    .readdirSync(root, { recursive: true })
    .filter((name) => /^(Дела|Дни|Проекты|Заметки|Недели|Сезоны|Годы|Цели)\/[^/]+\.md$/.test(name)).length;
  await waitForText(root);
  await waitForText(`${count} Markdown · Пропущено 0`);
  await s().screenshot("entries-folder");
  const before = read(home.openedLog);
  await click(byText("Открыть папку"));
  assert.equal(await nextOpened(before), root);

  await click("//aside//button[@aria-label='Настройки']");
  await click(byText("О Lumeth Day"));
  await waitForText("Lumeth Day · 1.9");
  await s().screenshot("entries-about");
  const opened = read(home.openedLog);
  await click(byText("Telegram"));
  assert.match(await nextOpened(opened), /^https:\/\/\S+$/);
  await click("//dialog//button[@aria-label='Закрыть']");
  await dialogClosed();
});

test("language and theme change at once from the settings and stay after a restart", async () => {
  await click("//aside//button[@aria-label='Настройки']");
  await waitForText("Язык / Language");
  await dropDownDrawnAsField("entries-settings");
  await click("(//dialog//select)[1]/option[@value='en']");
  await s().waitFor(
    "English",
    "return document.documentElement.lang === 'en' && document.querySelector('aside nav').innerText.includes('Today')",
  );
  await click("//dialog//option[@value='dark']");
  await s().waitFor("the dark theme", "return document.querySelector('.app').dataset.theme === 'dark'");
  assert.match(await dialogText(), /All sections/);
  await dropDownDrawnAsField("entries-settings-dark");
  await click("//dialog//button[@aria-label='Close']");

  await app.restart();
  await s().waitFor("the resumed journal", "return !!document.querySelector('.workspace')");
  assert.equal(await s().execute("return document.querySelector('.app').dataset.theme"), "dark");
  assert.equal(await s().execute("return document.documentElement.lang"), "en");
  assert.deepEqual(await s().execute("const p = JSON.parse(localStorage.getItem('prefs')); return [p.lang, p.theme]"), [
    "en",
    "dark",
  ]);
  await showPage("Notes");
  await waitForText("Journal and notes");
  await s().screenshot("entries-notes-english-dark");
});

test("a notice reads in the language chosen after it appeared", async () => {
  await showPage("Notes");
  await click(`//main//button[contains(@class,'wide') and .//span[starts-with(normalize-space(.), "Список покупок")]]`);
  await click(byText("Save"));
  const notice = "return document.querySelector('.toast[role=status] span')?.textContent ?? null";
  assert.equal(await s().waitFor("the notice", notice), "Saved");
  await click("//aside//button[@aria-label='Settings']");
  await click("(//dialog//select)[1]/option[@value='ru']");
  await click("//dialog//button[@aria-label='Закрыть']");
  assert.equal(await s().waitFor("the notice again", notice), "Сохранено");
});
