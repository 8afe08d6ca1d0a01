// The week, the weekly review, the review hub, projects and goals, the season and the year,
// driven through the real window over a journal written on disk beforehand; every save is
// checked against the files.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { byText, controls } from "./lib/controls.mjs";
import { queueChoices } from "./lib/app.mjs";
import { dateOf, entryFiles, entryHolding, entryText, fileOnDisk, read, uid, until } from "./lib/journal.mjs";
import { startInNewHome, startWithJournal } from "./lib/start.mjs";

let app;
let home;
let root;

const s = () => app.session;
const { element, click, type, dialogClosed, dialogText, showPage, mainText, railText, waitForMain, setTheme } =
  controls(s);

function addDays(date, days) {
  const [y, m, d] = date.split("-").map(Number);
  return dateOf(new Date(y, m - 1, d + days, 12));
}
const today = dateOf(new Date());
const monday = addDays(today, -((new Date().getDay() + 6) % 7));
const nextMonday = addDays(monday, 7);
// Seasons start two weeks before this one, so this week is the season's third.
const seasonKey = addDays(monday, -14);
const short = (date, lang = "ru-RU") =>
  new Intl.DateTimeFormat(lang, { day: "numeric", month: "short" }).format(new Date(`${date}T12:00:00`));
const long = (date, lang = "ru-RU") =>
  new Intl.DateTimeFormat(lang, { day: "numeric", month: "short", year: "numeric" }).format(
    new Date(`${date}T12:00:00`),
  );

// The journal the program opens, filled by seed before it starts.
const files = {};

function seed(folder, name, fields, body) {
  const id = fields.uid ?? uid();
  files[`${folder}/${name ?? id}.md`] = entryText({ ...fields, uid: id }, body);
  return id;
}

/** Waits until the open sheet's text matches. */
const dialogShows = (pattern) =>
  s().waitFor(`the sheet to show ${pattern}`, async () => pattern.test(await dialogText()));

/** The page in the light and the dark theme. */
async function screenshots(name) {
  await s().screenshot(`${name}-light`);
  await setTheme("dark");
  await s().screenshot(`${name}-dark`);
  await setTheme("light");
}

const weekHeading = `${short(monday)} – ${long(addDays(monday, 6))}`;

before(async () => {
  seed("Сезоны", "Начало", { title: "Начало сезонов", date: seasonKey, created: seasonKey });
  seed("Дни", monday, { title: monday, review: "Хороший понедельник", mainCount: "3", mainDone: "2", closed: "yes" });
  seed("Дни", addDays(monday, 1), { title: addDays(monday, 1), mainCount: "2", mainDone: "2", archived: "yes" });
  seed("Дни", `${monday}.sync-conflict-1`, { title: "Копия", mainCount: "9", mainDone: "9" });
  seed("Дела", null, { title: "Позвонить в банк", date: addDays(monday, -30), moves: "2", created: seasonKey });
  seed("Дела", null, { title: "Вернуть книгу", person: "Оля", created: seasonKey });
  seed("Дела", null, { title: "Купить муку", date: addDays(monday, 4), created: seasonKey });
  seed("Цели", null, {
    title: "Пробежать 10 км",
    period: "Недели",
    date: monday,
    value: "4",
    target: "10",
    unit: "км",
  });
  const oldGoal = seed("Цели", null, { title: "Старая цель", period: "Недели", date: monday, archived: "yes" });
  for (const title of ["Дом", "Книга", "Курс"]) seed("Проекты", null, { title, created: seasonKey });
  seed("Проекты", null, { title: "Сад", goal: oldGoal, created: seasonKey });
  ({ app, home, root } = await startWithJournal("periods", files, { folder: "Дневник" }));
});

after(() => app?.quit());

test("the week shows its strip, its journal lines, a task that keeps moving, its goals and the promises", async () => {
  await showPage("Неделя", weekHeading);
  const text = await mainText();
  for (const line of [
    "Что сделает эту неделю хорошей?",
    "Цели недели",
    "Пробежать 10 км\n4 / 10 км",
    "Перенесено дважды · Позвонить в банк",
    "Строки из дневника",
    `${monday}\nХороший понедельник`,
    "Главные дела за завершённые дни · 2 / 3",
    "Обзор недели · 30 минут",
  ])
    assert.ok(text.includes(line), `${line} in ${text}`);
  assert.ok(!text.includes("Копия") && !text.includes("Что вы выбрали"));
  assert.equal(await s().execute("return document.querySelector('main progress').value"), 4);
  const marks = await s().execute(
    "return [...document.querySelectorAll('main .week button')].map((b) => b.querySelector('.mark').classList.contains('dot'))",
  );
  assert.deepEqual(marks, [true, false, false, false, true, false, false]);
  assert.match(await railText(), /Обещания\nВернуть книгу\nОля/);
  // On the page the strip comes under the goals; in the right-hand column it heads a section.
  const stripHeadings = await s().execute(`return [...document.querySelectorAll(".week")].map((strip) => {
    const heading = strip.previousElementSibling.firstElementChild;
    const size = parseFloat(getComputedStyle(heading).fontSize) / parseFloat(getComputedStyle(strip.parentElement).fontSize);
    return [strip.closest("main, aside").tagName, heading.tagName, size.toFixed(2)];
  })`);
  assert.deepEqual(stripHeadings, [
    ["MAIN", "H3", "1.08"],
    ["ASIDE", "H2", "1.08"],
  ]);
  await screenshots("periods-week");
});

test("the weekly review saves its answers and hands the outcome to the next week's page", async () => {
  await click(byText("Обзор недели · 30 минут"));
  await s().waitFor("the review", "return document.activeElement?.tagName === 'TEXTAREA'");
  const answers = ["Пирог с сыном", "", "   ", "Сдать макет", "Меньше списков"];
  for (const [index, answer] of answers.entries()) {
    await dialogShows(new RegExp(`Неделя · ${index + 1} / 5`));
    if (answer) await type("//dialog//textarea", answer);
    if (index === 0) await s().screenshot("periods-weekly-sheet");
    await click(byText(index < 4 ? "Дальше" : "Сохранить итоги"));
  }
  await dialogClosed();
  const week = await fileOnDisk(root, `Недели/${monday}.md`, Boolean);
  assert.match(week, /\nbright: "Пирог с сыном"\n/);
  assert.match(week, /\noutcome: "Сдать макет"\n/);
  assert.match(week, /\nreview: "Пирог с сыном · Сдать макет · Меньше списков"\n/);
  // Each answer is stored as typed, blanks too; an empty one writes no field.
  assert.match(week, /\nrelease: " {3}"\n/);
  assert.doesNotMatch(week, /agreements/);
  await fileOnDisk(root, `Недели/${nextMonday}.md`, (text) => text.includes('\nprevious: "Сдать макет"\n'));
  await waitForMain("the reflection box", (text) => text.includes("Пирог с сыном · Сдать макет · Меньше списков"));

  await click("//main//button[@aria-label='Вперёд']");
  await waitForMain("the next week", (text) => text.includes("Что вы выбрали на эту неделю · Сдать макет"));
  assert.equal(
    await s().execute("return document.querySelector('main h1').textContent"),
    `${short(nextMonday)} – ${long(addDays(nextMonday, 6))}`,
  );
  await click("//main//button[@aria-label='Назад']");
  await waitForMain("this week again", (text) => !text.includes("Что вы выбрали"));
});

test("a project is made together with a new season goal, and a sixth project is refused", async () => {
  await showPage("Проекты");
  await click(byText("Новый проект"));
  await type("//dialog//input[@placeholder='Название']", "Выпечка");
  await click(byText("Новая цель"));
  await type("//dialog//input[@placeholder='Какого результата хотите достичь?']", "Пять пирогов");
  assert.equal(await s().execute("return document.querySelector('dialog select:disabled') !== null"), true);
  await s().screenshot("periods-project-editor");
  await click(byText("Сохранить"));
  await dialogClosed();
  const goalFile = await until("the goal file", () => entryHolding(root, "Цели", "Пять пирогов"));
  const goal = read(path.join(root, `Цели/${goalFile}`));
  assert.match(goal, new RegExp(`\\ndate: "${seasonKey}"\\n`));
  assert.match(goal, /\nperiod: "Сезоны"\n/);
  const goalUid = /\nuid: "([^"]+)"\n/.exec(goal)[1];
  const projectFile = await until("the project file", () => entryHolding(root, "Проекты", "Выпечка"));
  assert.match(read(path.join(root, `Проекты/${projectFile}`)), new RegExp(`\\ngoal: "${goalUid}"\\n`));

  await click("//main//button[contains(@class,'wide') and contains(normalize-space(.), 'Выпечка')]");
  await waitForMain("the project view", (text) => text.includes("Цель · Пять пирогов"));
  await screenshots("periods-project");
  await click(byText("← Все проекты"));
  await waitForMain("the list", (text) => text.includes("Новый проект"));
  await screenshots("periods-projects");

  const before = entryFiles(root, "Проекты");
  await click(byText("Новый проект"));
  await type("//dialog//input[@placeholder='Название']", "Шестой");
  await click(byText("Сохранить"));
  await s().waitFor("the refusal", async () => (await dialogText()).includes("Уже пять активных проектов"));
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.deepEqual(entryFiles(root, "Проекты"), before);
  assert.equal(await s().execute("return document.querySelector('dialog input').value"), "Шестой");
  await click("//dialog//button[@aria-label='Закрыть']");
  await dialogClosed();
});

test("the season and the year show their periods, and the review hub leads to them", async () => {
  await showPage("Сезон", `${short(seasonKey)} – ${long(addDays(seasonKey, 41))}`);
  const season = await mainText();
  assert.ok(
    season.includes(
      `Шесть недель работы · Пауза с ${short(addDays(seasonKey, 42))} по ${short(addDays(seasonKey, 48))}`,
    ),
  );
  assert.match(season, /Цели сезона\s+Добавить\s+Пять пирогов/);
  assert.ok(season.includes("Записать итоги"));
  await click("//main//button[contains(@class,'landscape')]");
  await dialogShows(new RegExp(`Сезон\\s+${seasonKey}\\s+Намерение периода`));
  await type("//dialog//label[normalize-space(.)='Намерение периода']/textarea", "Закончить книгу");
  await type("//dialog//label[normalize-space(.)='Итоги']/textarea", "Шесть глав");
  await click(byText("Сохранить"));
  await dialogClosed();
  const entry = await fileOnDisk(root, `Сезоны/${seasonKey}.md`, Boolean);
  assert.match(entry, new RegExp(`\\ntitle: "${seasonKey}"\\n[^]*---\\nЗакончить книгу$`));
  assert.match(entry, /\nreview: "Шесть глав"\n/);
  await waitForMain(
    "the intention and the reflection",
    (text) => text.includes("Закончить книгу") && text.includes("Шесть глав"),
  );
  await screenshots("periods-season");

  await showPage("Год", today.slice(0, 4));
  assert.ok((await mainText()).includes("Кем я хочу стать?"));
  await screenshots("periods-year");
  await click("//main//button[@aria-label='Назад']");
  await s().waitFor(
    "the year before",
    "return document.querySelector('main h1').textContent === arguments[0]",
    20000,
    String(Number(today.slice(0, 4)) - 1),
  );

  await showPage("Ревью");
  await s().screenshot("periods-review-light");
  await click("//main//button[contains(@class,'wide') and normalize-space(.)='Неделя']");
  await s().waitFor("the weekly review", async () => (await dialogText()).includes("Неделя · 1 / 5"));
  assert.equal(await s().execute("return document.querySelector('dialog textarea').value"), "Пирог с сыном");
  await click("//dialog//button[@aria-label='Закрыть']");
  await dialogClosed();
  await click("//main//button[contains(@class,'wide') and normalize-space(.)='Год']");
  await s().waitFor(
    "this year",
    "return document.querySelector('main h1').textContent === arguments[0]",
    20000,
    today.slice(0, 4),
  );
});

test("a goal added on the year page is measured, and a task added in a project belongs to it", async () => {
  const year = today.slice(0, 4);
  await showPage("Год", year);
  await click("//main//button[normalize-space(.)='Добавить']");
  await dialogShows(new RegExp(`Год · ${year}`));
  await type("//dialog//input[@placeholder='Название']", "Прочитать книги");
  await type("//dialog//label[normalize-space(.)='Сейчас']/input", "1");
  await type("//dialog//label[normalize-space(.)='Цель']/input", "4");
  await type("//dialog//label[normalize-space(.)='Единица']/input", "книги");
  await s().screenshot("periods-goal-editor");
  await click(byText("Сохранить"));
  await dialogClosed();
  const goalFile = await until("the year goal", () => entryHolding(root, "Цели", "Прочитать книги"));
  const goal = read(path.join(root, `Цели/${goalFile}`));
  for (const line of [`date: "${year}"`, 'period: "Годы"', 'target: "4"', 'unit: "книги"', 'value: "1"'])
    assert.ok(goal.includes(`\n${line}\n`), line);
  await waitForMain("the goal row", (text) => text.includes("Прочитать книги\n1 / 4 книги"));
  assert.deepEqual(
    await s().execute("const p = document.querySelector('main progress'); return [p.value, p.max]"),
    [1, 4],
  );

  await showPage("Проекты");
  await click("//main//button[contains(@class,'wide') and contains(normalize-space(.), 'Выпечка')]");
  await click(byText("Добавить дело"));
  await type("//dialog//input[@placeholder='Название']", "Купить яблоки");
  await click(byText("Сохранить"));
  await dialogClosed();
  const projectUid = /\nuid: "([^"]+)"\n/.exec(
    read(path.join(root, `Проекты/${entryHolding(root, "Проекты", "Выпечка")}`)),
  )[1];
  await until("the project's task", () =>
    entryFiles(root, "Дела").some((name) => {
      const text = read(path.join(root, `Дела/${name}`));
      return text.includes("Купить яблоки") && text.includes(`\nproject: "${projectUid}"\n`);
    }),
  );
  await waitForMain("the task row", (text) => text.includes("Купить яблоки"));
  await s().screenshot("periods-project-tasks");
});

test("a project whose goal was archived shows no goal and keeps the link through an edit", async () => {
  await showPage("Проекты");
  await click("//main//button[contains(@class,'wide') and contains(normalize-space(.), 'Сад')]");
  await waitForMain("the project view", (text) => text.includes("Изменить проект"));
  assert.ok(!(await mainText()).includes("Цель ·"));
  await click(byText("Изменить проект"));
  await element("//dialog//select");
  const choice = await s().execute(
    "const c = document.querySelector('dialog select'); return [c.selectedIndex, c.value]",
  );
  assert.deepEqual(choice, [-1, ""]);
  await type("//dialog//input[@placeholder='Название']", "Сад у дома");
  await click(byText("Сохранить"));
  await dialogClosed();
  const file = await until("the renamed project", () => entryHolding(root, "Проекты", "Сад у дома"));
  const oldGoal = entryHolding(root, "Цели", "Старая цель");
  assert.ok(read(path.join(root, `Проекты/${file}`)).includes(`\ngoal: "${oldGoal.slice(0, -3)}"\n`));
});

test("in a narrow window the right-hand column goes, and the week page keeps its strip", async () => {
  await showPage("Неделя", weekHeading);
  await s().call("POST", "/window/rect", { width: 900, height: 700 });
  await s().waitFor("no right-hand column", "return !document.querySelector('aside.rail')");
  assert.equal(await s().execute("return document.querySelectorAll('main .week button').length"), 7);
  await s().screenshot("periods-week-narrow");
  await s().call("POST", "/window/rect", { width: 1220, height: 810 });
  await s().waitFor("the right-hand column", "return !!document.querySelector('aside.rail')");
});

test("a review saved over an outside edit of its week keeps all five answers, and keeping them replaces the edit", async () => {
  const file = `Недели/${monday}.md`;
  const review = async (answers, outside) => {
    await showPage("Неделя", weekHeading);
    await click("//main//button[starts-with(normalize-space(.), 'Обзор недели')]");
    await s().waitFor("the review", "return document.activeElement?.tagName === 'TEXTAREA'");
    for (const [index, answer] of answers.entries()) {
      await dialogShows(new RegExp(`Неделя · ${index + 1} / 5`));
      await type("//dialog//textarea", answer);
      if (index < 4) await click(byText("Дальше"));
    }
    fs.writeFileSync(path.join(root, file), outside(read(path.join(root, file))));
    await click(byText("Сохранить итоги"));
  };
  const box = () => s().waitFor("the conflict box", "return !!document.querySelector('dialog[open] .conflict')");

  // Another program rewrote the review itself: the person chooses.
  let outside;
  await review(["первое", "второе", "третье", "четвёртое", "пятое"], (text) => {
    outside = text.replace(/\nreview: "[^"\n]*"\n/, '\nreview: "чужие итоги"\n');
    return outside;
  });
  await box();
  assert.match(await s().execute("return document.querySelector('dialog .conflict textarea').value"), /чужие итоги/);
  await s().screenshot("periods-weekly-conflict");
  // Escape leaves the box for the review, its last answer still typed; saving asks again.
  await s().keys([
    { type: "keyDown", value: "\uE00C" },
    { type: "keyUp", value: "\uE00C" },
  ]);
  await s().waitFor(
    "the review again",
    "return !document.querySelector('dialog[open] .conflict') && !!document.querySelector('dialog[open]')",
  );
  assert.equal(await s().execute("return document.querySelector('dialog .sheet textarea').value"), "пятое");
  assert.equal(read(path.join(root, file)), outside);
  await click(byText("Сохранить итоги"));
  await box();
  await click(byText("Оставить мою"));
  await dialogClosed();
  const week = await fileOnDisk(root, file, (text) => text.includes('\nbright: "первое"\n'));
  assert.match(week, /\nreview: "первое · второе · третье · четвёртое · пятое"\n/);
  const id = /uid: "([^"]+)"/.exec(week)[1].toUpperCase();
  const kept = () =>
    fs
      .readdirSync(path.join(root, "История", id))
      .map((name) => fs.readFileSync(path.join(root, "История", id, name), "utf8"));
  assert.ok(kept().includes(outside), "the outside edit is in the week's history");

  // Another program changed only the week's intention: both changes are kept without asking.
  await review(["шестое", "седьмое", "восьмое", "девятое", "десятое"], (text) => {
    outside = text.replace(/\n---\n[^]*$/, "\n---\nчужое намерение");
    return outside;
  });
  await dialogClosed();
  const merged = await fileOnDisk(root, file, (text) => text.includes('\nbright: "шестое"\n'));
  assert.ok(merged.endsWith("---\nчужое намерение"), merged);
  assert.ok(kept().includes(outside), "the text it replaced is in the week's history");
});

test("a journal created in English keeps its anchor's path and names it in English", async () => {
  await app.quit();
  ({ app, home } = await startInNewHome("periods-en", { env: { LANG: "en_US.UTF-8", LANGUAGE: "en" } }));
  queueChoices(home, home.journals);
  await click(byText("Create journal…"));
  await s().waitFor("the workspace", "return !!document.querySelector('.workspace')");
  root = path.join(home.journals, "Lumeth Day");
  const anchor = await fileOnDisk(root, "Сезоны/Начало.md", Boolean);
  assert.match(anchor, /\ntitle: "Start of seasons"\n/);
  assert.match(anchor, new RegExp(`\\ndate: "${monday}"\\n`));
  await showPage("Season", `${short(monday, "en-US")} – ${long(addDays(monday, 41), "en-US")}`);
  assert.ok(
    (await mainText()).includes(
      `Six weeks of work · Rest from ${short(addDays(monday, 42), "en-US")} to ${short(addDays(monday, 48), "en-US")}`,
    ),
  );
  await s().screenshot("periods-season-en");
});
