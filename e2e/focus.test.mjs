// The stop time and the focus timer driven through the real window: the day editor's stop
// time and the suggestion it brings, the focus view started from the day plan and from a task
// menu, left and found again through the sidebar, and finished; every save checked on disk.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { byText, controls } from "./lib/controls.mjs";
import { dayFrom, entryText, fileOnDisk, read } from "./lib/journal.mjs";
import { ESCAPE, chord } from "./lib/keys.mjs";
import { startWithNewJournal } from "./lib/start.mjs";

let app;
let root;

const s = () => app.session;
const { element, click, type, dialogClosed, dialogText, mainText, waitForMain, setTheme: chooseTheme } = controls(s);

const now = new Date();
const today = dayFrom(0);
const tomorrow = dayFrom(1);

const mail = {
  uid: "0A1B2C3D-4E5F-4A60-8B1C-2D3E4F5A6B7C",
  fields: { date: today, minutes: "45", title: "Разобрать почту" },
};
const report = {
  uid: "1B2C3D4E-5F60-4A71-9C2D-3E4F5A6B7C8D",
  fields: { date: today, main: "yes", minutes: "45", title: "Написать отчёт" },
};
const plants = { uid: "2C3D4E5F-6071-4B82-AD3E-4F5A6B7C8D9E", fields: { date: today, title: "Полить цветы" } };

/** A task file as the program writes it. */
const taskText = (uid, fields) => entryText({ ...fields, uid });

const focusText = () => s().execute("return document.querySelector('section.focus')?.innerText ?? ''");
const shownFigure = () => s().execute("return document.querySelector('section.focus .figure')?.textContent ?? ''");
const rowButton = (title, label) =>
  `//main//div[contains(@class,'task') and .//button[contains(@class,'taskname') and starts-with(normalize-space(.), ${JSON.stringify(title)})]]//button[@aria-label=${JSON.stringify(label)}]`;

/** Through the settings shortcut, which also opens over the focus view. */
const setTheme = (theme) => chooseTheme(theme, { byShortcut: true });

before(async () => {
  ({ app, root } = await startWithNewJournal("focus"));
  fs.mkdirSync(path.join(root, "Дни"), { recursive: true });
  fs.mkdirSync(path.join(root, "Дела"), { recursive: true });
  fs.writeFileSync(
    path.join(root, `Дни/${today}.md`),
    `---\nlumethday: 1\ntitle: "${today}"\nuid: "3D4E5F60-7182-4C93-BE4F-5A6B7C8D9E0F"\n---\nСпокойно поужинать\n`,
  );
  for (const task of [mail, report, plants]) {
    fs.writeFileSync(path.join(root, `Дела/${task.uid}.md`), taskText(task.uid, task.fields));
  }
  await waitForMain("the day plan", (text) => text.includes("Разобрать почту") && text.includes("Полить цветы"));
});

after(() => app?.quit());

test("a stop time set in the day's editor proposes a task that no longer fits, moved to tomorrow", async () => {
  assert.match(await mainText(), /Разобрать почту\n45 мин/, "the row shows the duration");
  // Half an hour ahead, or half an hour past late in the evening: both leave 45 minutes too long.
  const minute = now.getHours() * 60 + now.getMinutes();
  const stop = minute + 30 <= 23 * 60 + 59 ? minute + 30 : minute - 30;
  const time = `${String(Math.floor(stop / 60)).padStart(2, "0")}:${String(stop % 60).padStart(2, "0")}`;

  await click("//main//button[contains(@class,'hero')]");
  await s().waitFor("the day's editor", async () => (await dialogText()).includes("Закончить работу к"));
  const field = "//dialog//label[contains(., 'Закончить работу к')]//input[@type='time']";
  await type(field, time);
  assert.equal(await s().execute("return document.querySelector('dialog[open] input[type=time]').value"), time);
  await click(byText("Сохранить"));
  await dialogClosed();
  await fileOnDisk(root, `Дни/${today}.md`, (text) => text.includes(`\nstop: "${stop}"\n`));

  await waitForMain("the suggestion", (text) => text.includes("До конца работы"));
  // The minutes left by the clock around reading them; the page's own clock ticks every 30 s, so
  // it may still count the minute before.
  const clockMinute = () => new Date().getHours() * 60 + new Date().getMinutes();
  const earliest = clockMinute();
  const box = await s().execute("return document.querySelector('main .box').innerText");
  const latest = clockMinute();
  const left = Number(/^До конца работы · (\d+) мин\nРазобрать почту · 45 мин\n/.exec(box)?.[1]);
  assert.ok(
    left >= Math.max(0, stop - latest) && left <= Math.max(0, stop - earliest + 1),
    `the minutes left until ${time}: ${box}`,
  );
  assert.ok(!box.includes("Написать отчёт"), "a priority is never proposed");
  await s().screenshot("focus-suggestion-light");
  await setTheme("dark");
  await s().screenshot("focus-suggestion-dark");
  await setTheme("light");

  await click("//main//div[contains(@class,'box')]//button[normalize-space(.)='Перенести']");
  await fileOnDisk(
    root,
    `Дела/${mail.uid}.md`,
    (text) => text === taskText(mail.uid, { ...mail.fields, date: tomorrow, moves: "1" }),
  );
  await waitForMain("the suggestion gone with the task", (text) => !text.includes("Разобрать почту"));
  assert.ok(!(await mainText()).includes("До конца работы"), "no other task is left to propose");
});

test("focus started on another day's plan returns there on Escape and on stopping", async () => {
  await click("//header//button[@aria-label='Вперёд']");
  await waitForMain("tomorrow's plan", (text) => text.includes("Разобрать почту"));
  const heading = await s().execute("return document.querySelector('main h1').textContent");
  await click("//main//button[normalize-space(.)='Фокус']");
  await s().waitFor("the focus view", () => s().execute("return !!document.querySelector('section.focus.landscape')"));
  assert.equal(await s().execute("return !!document.querySelector('.workspace, aside')"), false);
  assert.match(await focusText(), /^Разобрать почту\n(45:00|44:5\d)\n/);

  await s().keys(chord(ESCAPE));
  await waitForMain(
    "the day it was started on",
    async () => (await s().execute("return document.querySelector('main h1')?.textContent")) === heading,
  );
  await click("//aside//button[starts-with(normalize-space(.), 'Фокус ·')]");
  await click(byText("Остановить таймер"));
  await waitForMain(
    "the day again",
    async () => (await s().execute("return document.querySelector('main h1')?.textContent")) === heading,
  );
  assert.equal(
    await s().execute(
      "return !!document.evaluate(\"//aside//button[starts-with(normalize-space(.), 'Фокус ·')]\", document, null, 9, null).singleNodeValue",
    ),
    false,
  );
  assert.equal(
    read(path.join(root, `Дела/${mail.uid}.md`)).includes("done"),
    false,
    "stopping never marks the task done",
  );
  await click("//header//button[@aria-label='Сегодня']");
  await waitForMain("today", (text) => text.includes("Написать отчёт"));
});

test("focus from a task menu keeps counting while minimized, and Done saves the task done", async () => {
  await click(rowButton("Написать отчёт", "Ещё"));
  await s().waitFor("the task menu", async () => (await dialogText()).includes("Фокус"));
  await s().screenshot("focus-task-menu");
  await click("//dialog//button[normalize-space(.)='Фокус']");
  await dialogClosed();
  await s().waitFor("the focus view", async () => (await focusText()).startsWith("Написать отчёт\n"));
  assert.match(await focusText(), /\n(45:00|44:5\d)\nПауза\nГотово\nСвернуть таймер\nОстановить таймер\n?$/);
  await s().screenshot("focus-view-light");
  await s().call("POST", "/window/rect", { width: 760, height: 570 });
  await s().waitFor("the small window", "return window.innerWidth <= 760");
  await s().screenshot("focus-view-760x570");
  await s().call("POST", "/window/rect", { width: 1220, height: 810 });
  await s().waitFor("the first size", "return window.innerWidth === 1220");
  await setTheme("dark");
  await s().screenshot("focus-view-dark");
  await setTheme("light");

  await click(byText("Свернуть таймер"));
  await waitForMain("Today", (text) => text.includes("Написать отчёт"));
  await click("//aside//nav//button[starts-with(normalize-space(.), 'Входящие')]");
  await s().waitFor("the Inbox", () =>
    s().execute("return document.querySelector('main h1')?.textContent === 'Входящие'"),
  );
  const link = "//aside//button[starts-with(normalize-space(.), 'Фокус ·')]";
  assert.match(
    await s().execute(
      `return document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.innerText`,
      link,
    ),
    /^Фокус · (45|44) мин$/,
  );
  await s().screenshot("focus-sidebar-link");
  await click(link);
  await s().waitFor("the view again", () => s().execute("return !!document.querySelector('section.focus')"));
  const figure = await shownFigure();
  await s().waitFor("the countdown going on", async () => (await shownFigure()) !== figure);

  await click(byText("Готово"));
  await fileOnDisk(
    root,
    `Дела/${report.uid}.md`,
    (text) => text === taskText(report.uid, { ...report.fields, done: "yes" }),
  );
  await waitForMain("the page it was started from", (text) => text.includes("Написать отчёт"));
  await element("//*[contains(@class,'toast')]//button[normalize-space(.)='Отменить']");
  assert.equal(await s().execute("return document.querySelector('main h1').textContent === 'Входящие'"), false);
  assert.equal(await s().execute("return !!document.querySelector('section.focus')"), false);

  await click(rowButton("Написать отчёт", "Ещё"));
  const focusItem = await element("//dialog//button[normalize-space(.)='Фокус']");
  assert.equal(await s().call("GET", `/element/${focusItem}/enabled`), false, "a done task cannot be focused on");
  await click("//dialog//button[@aria-label='Закрыть']");
  await dialogClosed();
});
