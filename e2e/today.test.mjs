// The Today page driven through the real window: the morning form, the day plan's rows, the
// replace sheet and the task menu; every save is checked against the files on disk.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { byText, controls } from "./lib/controls.mjs";
import { dateOf, dayFrom, entryFiles, entryText, fileOnDisk, until } from "./lib/journal.mjs";
import { chord, CTRL, ESCAPE } from "./lib/keys.mjs";
import { startWithNewJournal } from "./lib/start.mjs";

let app;
let root;

const s = () => app.session;

const today = dayFrom(0);
const tomorrow = dayFrom(1);

/** A button of the task row whose title starts with the text. */
const rowButton = (title, label) =>
  `//main//div[contains(@class,'task') and .//button[contains(@class,'taskname') and starts-with(normalize-space(.), ${JSON.stringify(title)})]]//button[@aria-label=${JSON.stringify(label)}]`;

const { element, click, type, dialogClosed, dialogText, mainText, waitForMain, setTheme } = controls(s);

/** The task files, without the hidden temporary files of a save under way. */
const taskFiles = () => entryFiles(root, "Дела");

/** A task file as the program writes it. */
const taskText = (uid, fields) => entryText({ ...fields, uid });

/** Writes a task beside the program, as a sync tool would, and waits for its row. */
async function writeTask(uid, fields) {
  const file = `Дела/${uid}.md`;
  fs.mkdirSync(path.join(root, "Дела"), { recursive: true });
  fs.writeFileSync(path.join(root, file), taskText(uid, fields));
  await waitForMain(`the row of ${fields.title}`, (text) => text.includes(fields.title));
  return file;
}

/** The settings are opened by their shortcut, which is the same in both languages. */
async function setLanguage(lang) {
  await s().keys(chord(CTRL, ","));
  await click(`//dialog//option[@value='${lang}']`);
  await s().waitFor(lang, "return document.documentElement.lang === arguments[0]", 20000, lang);
  await s().keys(chord(ESCAPE));
  await dialogClosed();
}

/** The page at the window's first size and at its smallest, then back at the first. */
async function screenshots(name) {
  await s().screenshot(`${name}-1220x810`);
  await s().call("POST", "/window/rect", { width: 760, height: 570 });
  await s().waitFor("the small window", "return window.innerWidth <= 760");
  await s().screenshot(`${name}-760x570`);
  await s().call("POST", "/window/rect", { width: 1220, height: 810 });
  await s().waitFor("the first size", "return window.innerWidth === 1220");
}

before(async () => {
  ({ app, root } = await startWithNewJournal("today"));
});

after(() => app?.quit());

test("the morning form starts the day with its intention and first task", async () => {
  await element(byText("Начать день"));
  assert.equal(await s().execute("return document.querySelector('main button.primary').disabled"), true);
  assert.match(await mainText(), /Намерение дня\nНа что оставить время\?/);
  await screenshots("today-morning-light");
  await setTheme("dark");
  await screenshots("today-morning-dark");

  await type("//main//input[@placeholder='Например, спокойно поужинать с семьёй']", "Спокойно поужинать с семьёй");
  await type("//main//input[@placeholder='Например, отправить макет до обеда']", "Отправить макет");
  await click(byText("Начать день"));
  const day = await fileOnDisk(root, `Дни/${today}.md`, Boolean);
  const dayUid = /\nuid: "([0-9A-F-]{36})"\n/.exec(day)?.[1];
  assert.equal(
    day,
    `---\nlumethday: 1\ncreated: "${today}"\ntitle: "${today}"\nuid: "${dayUid}"\n---\nСпокойно поужинать с семьёй`,
  );
  const [made] = await until("the first task", () => taskFiles().length && taskFiles());
  const task = await fileOnDisk(root, `Дела/${made}`, Boolean);
  assert.equal(
    task,
    taskText(made.replace(/\.md$/, ""), { created: today, date: today, main: "yes", title: "Отправить макет" }),
  );

  await waitForMain("the day plan", (text) => text.includes("Главное\n0 / 1"));
  const shown = await mainText();
  assert.match(shown, /Намерение дня\nСпокойно поужинать с семьёй/);
  assert.ok(!shown.includes("Начать день"), "the form gives way to the plan");
  assert.equal(await s().execute("return document.querySelector('main input').placeholder"), "Добавить главное дело");
  await screenshots("today-day-dark");
  await setTheme("light");
  await screenshots("today-day-light");
});

test("a fourth star swaps a priority, and the notice's undo brings both files back", async () => {
  const apples = await writeTask("1A2B3C4D-5E6F-4A70-8B1C-2D3E4F5A6B7C", {
    date: today,
    main: "yes",
    title: "Купить яблоки",
  });
  await writeTask("2B3C4D5E-6F70-4A81-9C2D-3E4F5A6B7C8D", { date: today, main: "yes", title: "Позвонить маме" });
  const flowers = await writeTask("3C4D5E6F-7081-4B92-AD3E-4F5A6B7C8D9E", { date: today, title: "Полить цветы" });
  const applesBefore = fs.readFileSync(path.join(root, apples), "utf8");
  const flowersBefore = fs.readFileSync(path.join(root, flowers), "utf8");
  await waitForMain("three priorities", (text) => text.includes("0 / 3") && text.includes("Остальные дела"));

  await click(rowButton("Полить цветы", "Главное"));
  await s().waitFor("the replace sheet", async () => (await dialogText()).includes("Что оставить на потом?"));
  const offered = await s().execute(
    "return [...document.querySelectorAll('dialog[open] button.wide')].map((b) => b.innerText.trim())",
  );
  assert.deepEqual(offered.sort(), ["Купить яблоки", "Отправить макет", "Позвонить маме"]);
  await s().screenshot("today-replace");
  await click(`//dialog//button[contains(@class,'wide') and normalize-space(.)="Купить яблоки"]`);
  await dialogClosed();
  await fileOnDisk(
    root,
    apples,
    (text) => text === taskText("1A2B3C4D-5E6F-4A70-8B1C-2D3E4F5A6B7C", { date: today, title: "Купить яблоки" }),
  );
  await fileOnDisk(
    root,
    flowers,
    (text) =>
      text === taskText("3C4D5E6F-7081-4B92-AD3E-4F5A6B7C8D9E", { date: today, main: "yes", title: "Полить цветы" }),
  );
  assert.equal(await s().execute("return document.querySelectorAll('main .task .gold').length"), 3);
  // The star's icon follows: filled on the three priorities, hollow on the task set aside.
  const stars = await s().execute(`return [...document.querySelectorAll("main .task button[aria-label='Главное']")]
    .map((b) => [b.closest(".task").querySelector(".taskname").innerText.trim(), b.querySelectorAll("svg").length,
      b.querySelector("svg")?.getAttribute("fill")])`);
  assert.ok(
    stars.every(([, count]) => count === 1),
    JSON.stringify(stars),
  );
  assert.deepEqual(
    stars
      .filter(([, , fill]) => fill === "currentColor")
      .map(([title]) => title)
      .sort(),
    ["Отправить макет", "Позвонить маме", "Полить цветы"],
  );

  await click("//*[contains(@class,'toast')]//button[normalize-space(.)='Отменить']");
  await fileOnDisk(root, apples, (text) => text === applesBefore);
  await fileOnDisk(root, flowers, (text) => text === flowersBefore);
  await waitForMain("the stars as before", (text) =>
    /Главное\n0 \/ 3\n(.|\n)*Остальные дела\n+Полить цветы/.test(text),
  );
  await screenshots("today-priorities-light");
  await setTheme("dark");
  await screenshots("today-priorities-dark");
  await setTheme("light");
});

test("a task typed into the add field is saved for the day and done with its circle", async () => {
  const before = taskFiles();
  await type(
    "//main//div[contains(@class,'form') and contains(@class,'inline')]//input[@placeholder='Добавить дело']",
    "Вынести мусор",
  );
  await click(byText("Добавить"));
  const [added] = await until("the added task", () => {
    const found = taskFiles().filter((name) => !before.includes(name));
    return found.length && found;
  });
  const uid = added.replace(/\.md$/, "");
  const task = `Дела/${added}`;
  await fileOnDisk(
    root,
    task,
    (text) => text === taskText(uid, { created: today, date: today, title: "Вынести мусор" }),
  );
  // The file is in place a moment before the host's answer reaches the page and clears the field.
  await s().waitFor("the add field to clear", "return document.querySelector('main .form.inline input').value === ''");

  await click(rowButton("Вынести мусор", "Завершить дело"));
  await fileOnDisk(
    root,
    task,
    (text) => text === taskText(uid, { created: today, date: today, done: "yes", title: "Вынести мусор" }),
  );
  await s().waitFor("the row struck through", () =>
    s().execute(
      "return [...document.querySelectorAll('main .task.done')].some((row) => row.innerText.includes('Вынести мусор'))",
    ),
  );
});

test("moving a task one day ahead takes it off today, and its second move is replaced by a first step", async () => {
  const uid = "4D5E6F70-8192-4CA3-BE4F-5A6B7C8D9E0F";
  const bank = await writeTask(uid, { date: today, moves: "1", title: "Позвонить в банк" });
  await click(rowButton("Позвонить в банк", "Ещё"));
  await s().waitFor("the task menu", async () => (await dialogText()).includes("На следующий день"));
  assert.match(await dialogText(), /Позвонить в банк\nИзменить\n+Фокус\n+На следующий день\nВо Входящие\nВ архив/);
  await s().screenshot("today-task-menu");
  await click(byText("На следующий день"));
  await fileOnDisk(
    root,
    bank,
    (text) => text === taskText(uid, { date: tomorrow, moves: "2", title: "Позвонить в банк" }),
  );
  await s().waitFor("the resolve sheet", async () => (await dialogText()).includes("Что мешает начать?"));
  assert.match(await dialogText(), /Что мешает начать\?\nПозвонить в банк\n/);
  const replace = byText("Заменить дело первым шагом");
  await type("//dialog//input[@placeholder='Один маленький шаг']", "   ");
  assert.equal(await s().call("GET", `/element/${await element(replace)}/enabled`), false);
  await type("//dialog//input[@placeholder='Один маленький шаг']", "Найти номер банка");
  await s().screenshot("today-resolve");
  await click(replace);
  await dialogClosed();
  await fileOnDisk(
    root,
    bank,
    (text) => text === taskText(uid, { date: tomorrow, title: "Найти номер банка" }) + "Позвонить в банк\n",
  );
  await waitForMain(
    "the row to leave today",
    (text) => !text.includes("Позвонить в банк") && !text.includes("Найти номер"),
  );
});

test("a day ahead is planned with a task chosen from the Inbox, its landscape leading to the intention", async () => {
  const uid = "5E6F7081-92A3-4DB4-8F50-6B7C8D9E0F1A";
  const tickets = `Дела/${uid}.md`;
  fs.writeFileSync(path.join(root, tickets), taskText(uid, { title: "Купить билеты" }));
  const ahead = dayFrom(2);
  await click("//header//button[@aria-label='Вперёд']");
  await click("//header//button[@aria-label='Вперёд']");
  await element(byText("Сохранить план"));
  await click("//main//button[contains(@class,'hero')]");
  assert.equal(
    await s().execute("return document.activeElement?.placeholder"),
    "Например, спокойно поужинать с семьёй",
    "the landscape of a day not begun leads to the intention field",
  );
  await click(byText("Выбрать из Входящих"));
  await s().waitFor("the Inbox sheet", async () => (await dialogText()).includes("Купить билеты"));
  await click(`//dialog//button[contains(@class,'wide') and normalize-space(.)="Купить билеты"]`);
  await dialogClosed();
  await fileOnDisk(
    root,
    tickets,
    (text) => text === taskText(uid, { date: ahead, main: "yes", title: "Купить билеты" }),
  );
  const day = await fileOnDisk(root, `Дни/${ahead}.md`, Boolean);
  assert.match(day, /\nplanned: "yes"\n/);
  await waitForMain("the planned day", (text) => text.includes("Главное\n0 / 1") && !text.includes("Записать итог"));
  await click("//header//button[@aria-label='Сегодня']");
  await waitForMain("today again", (text) => text.includes("Спокойно поужинать с семьёй"));
});

test("a task moved twice is handed off from its row's review link", async () => {
  const uid = "6F708192-A3B4-4EC5-9061-7C8D9E0F1A2B";
  const report = await writeTask(uid, { date: today, moves: "2", person: "Анна", title: "Отправить отчёт" });
  await click(
    `//main//div[contains(@class,'task') and .//button[starts-with(normalize-space(.), "Отправить отчёт")]]${byText("Разобрать")}`,
  );
  await s().waitFor("the resolve sheet", async () => (await dialogText()).includes("Отправить отчёт · Анна"));
  await type("//dialog//input[@placeholder='Кому передать?']", "коллега");
  await click(byText("Запланировать передачу"));
  await dialogClosed();
  await fileOnDisk(
    root,
    report,
    (text) => text === taskText(uid, { date: today, person: "Анна", title: "Передать: коллега — Отправить отчёт" }),
  );
  await waitForMain(
    "the review link gone",
    (text) => text.includes("Передать: коллега") && !text.includes("Разобрать"),
  );
});

test("the task menu sends a task back to the Inbox and another to the archive", async () => {
  const flowers = "Дела/3C4D5E6F-7081-4B92-AD3E-4F5A6B7C8D9E.md";
  await click(rowButton("Полить цветы", "Ещё"));
  await click(byText("Во Входящие"));
  await dialogClosed();
  await fileOnDisk(
    root,
    flowers,
    (text) => text === taskText("3C4D5E6F-7081-4B92-AD3E-4F5A6B7C8D9E", { title: "Полить цветы" }),
  );

  const apples = "Дела/1A2B3C4D-5E6F-4A70-8B1C-2D3E4F5A6B7C.md";
  await click(rowButton("Купить яблоки", "Ещё"));
  await click(byText("В архив"));
  await dialogClosed();
  await fileOnDisk(
    root,
    apples,
    (text) =>
      text ===
      taskText("1A2B3C4D-5E6F-4A70-8B1C-2D3E4F5A6B7C", {
        archived: "yes",
        date: today,
        main: "yes",
        title: "Купить яблоки",
      }),
  );
  await waitForMain("both rows gone", (text) => !text.includes("Полить цветы") && !text.includes("Купить яблоки"));
});

test("the note to self of the last lived day greets the morning, and the landscape opens the day", async () => {
  const yesterday = dayFrom(-1);
  fs.writeFileSync(
    path.join(root, `Дни/${yesterday}.md`),
    `---\nlumethday: 1\nclosed: "yes"\ntoSelf: "Взять зонт"\nuid: "7081A2B3-C4D5-4ED6-A172-8D9E0F1A2B3C"\n---\n`,
  );
  await waitForMain("the note to self", (text) => text.includes("Записка себе\nВзять зонт"));
  await s().screenshot("today-note-to-self");
  await setLanguage("en");
  try {
    await waitForMain("the note in English", (text) => text.includes("Note to self\nВзять зонт"));
    await s().screenshot("today-note-to-self-english");
  } finally {
    await setLanguage("ru");
  }
  await click("//main//button[contains(@class,'hero')]");
  await s().waitFor("the day's editor", async () => /^День\n+/.test(await dialogText()));
  assert.equal(
    await s().execute("return document.querySelector('dialog[open] textarea').value"),
    "Спокойно поужинать с семьёй",
  );
  await click("//dialog//button[@aria-label='Закрыть']");
  await dialogClosed();
});

test("a task on the last day of a month moves to the first of the next", async () => {
  const now = new Date();
  const last = new Date(now.getFullYear(), now.getMonth() + 1, 0);
  const first = dateOf(new Date(now.getFullYear(), now.getMonth() + 1, 1));
  for (let day = now.getDate(); day < last.getDate(); day++) await click("//header//button[@aria-label='Вперёд']");
  const uid = "8192A3B4-C5D6-4FE7-B283-9E0F1A2B3C4D";
  const lamp = await writeTask(uid, { date: dateOf(last), title: "Заменить лампу" });
  await click(rowButton("Заменить лампу", "Ещё"));
  await click(byText("На следующий день"));
  await dialogClosed();
  await fileOnDisk(root, lamp, (text) => text === taskText(uid, { date: first, moves: "1", title: "Заменить лампу" }));
  await waitForMain("the row to leave the day", (text) => !text.includes("Заменить лампу"));
  await click("//header//button[@aria-label='Вперёд']");
  await waitForMain("the row on the first", (text) => text.includes("Заменить лампу"));
  await click("//header//button[@aria-label='Сегодня']");
  await waitForMain("today again", (text) => text.includes("Спокойно поужинать с семьёй"));
});
