// The guided tour, the one-minute example and Kolvar's sample journal driven through the real
// window: F1 on the welcome screen, a lesson's answer and the topic it leads to, the example
// walked to its end, the sample entered without a journal and with one, in both languages.
// The page's host calls are recorded, so the sample is seen to ask the host for nothing.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { byText, controls } from "./lib/controls.mjs";
import { launch, makeHome, queueChoices } from "./lib/app.mjs";
import { CTRL, ESCAPE, F1, chord } from "./lib/keys.mjs";

let app;
let home;

const s = () => app.session;
const { element, click, type, dialogClosed, dialogText } = controls(s);

function dateOf(moment) {
  const pad = (n) => String(n).padStart(2, "0");
  return `${moment.getFullYear()}-${pad(moment.getMonth() + 1)}-${pad(moment.getDate())}`;
}
const today = dateOf(new Date());

const mainText = () => s().execute("return document.querySelector('main')?.innerText ?? ''");
const waitForMain = (what, test) => s().waitFor(what, async () => test(await mainText()));
const shown = (css) => s().execute("return document.querySelector(arguments[0])?.innerText ?? ''", css);
const exists = (xpath) =>
  s().execute("return !!document.evaluate(arguments[0], document, null, 9, null).singleNodeValue", xpath);

/** From now on every command the page sends to the host is listed, in order. */
const recordCalls = () =>
  s().execute(`
    // The handler object is made afresh on each access, so its prototype carries the recorder.
    const handler = Object.getPrototypeOf(window.webkit.messageHandlers.ipc);
    if (!window.hostCalls) {
      const send = handler.postMessage;
      handler.postMessage = function (message) {
        window.hostCalls.push(message.cmd);
        return send.call(this, message);
      };
    }
    window.hostCalls = [];`);
const hostCalls = () => s().execute("return window.hostCalls");

async function openTour() {
  await s().keys(chord(F1));
  await s().waitFor("the tour", "return !!document.querySelector('dialog.course[open] .learn')");
}

async function setLanguage(lang) {
  await s().keys(chord(CTRL, ","));
  await click(`//dialog//option[@value='${lang}']`);
  await s().waitFor(lang, "return document.documentElement.lang === arguments[0]", 20000, lang);
  await click("//dialog//button[@aria-label='Закрыть' or @aria-label='Close']");
  await dialogClosed();
}

before(async () => {
  home = makeHome("onboarding");
  app = await launch(home);
  await s().waitFor("the welcome screen", "return !!document.querySelector('.welcome')");
});

after(async () => {
  await app?.quit();
});

test("F1 on the welcome screen opens the tour; a choice shows its answer and leads to its topic", async () => {
  await openTour();
  assert.equal(await shown("dialog h2"), "Пройти обучение");
  assert.match(await dialogText(), /Выберите любую тему\. Вернуться можно через F1\./);
  assert.match(await shown(".topics .chosen"), /Как всё связано/);
  assert.ok(!(await exists("//dialog//button[normalize-space(.)='Открыть раздел']")), "no journal, no section");
  assert.ok(await exists("//dialog//button[normalize-space(.)='Назад' and @disabled]"));
  await s().screenshot("tour-ru");

  await click(byText("Освободить вечер"));
  await s().waitFor("the answer", async () => (await shown(".lesson .answer")).startsWith("Начните с дня."));
  await s().screenshot("tour-answer-ru");
  await click(byText("Следующая тема"));
  await s().waitFor("the focus lesson", async () => (await shown(".topics .chosen")).includes("Фокус и время"));
  assert.equal(await shown(".lesson .answer"), "", "a new lesson starts with no choice picked");
  assert.match(await shown(".lesson .hero"), /Успеете ли вы всё до шести\?/);

  // The lesson is stored at once, so the tour opens on it after a restart.
  await click("//dialog//button[@aria-label='Закрыть']");
  await dialogClosed();
  await app.restart();
  await s().waitFor("the welcome screen", "return !!document.querySelector('.welcome')");
  await openTour();
  assert.match(await shown(".topics .chosen"), /Фокус и время/);
  await s().keys(chord(F1));
  assert.ok(await exists("//dialog[@open]"), "F1 over an open sheet changes nothing");
});

test("the one-minute example walks Kolvar's day to its end and leaves no file", async () => {
  await click(byText("Пример за минуту"));
  await s().waitFor("the example", async () => (await dialogText()).includes("Учебный пример · 1 / 3"));
  const start = "//dialog//button[normalize-space(.)='Начать день']";
  await type("//dialog//input", " ");
  assert.ok(await exists(`${start}[@disabled]`), "a blank task cannot start the day");
  await type("//dialog//input", "Купить яблоки");
  await click(start);
  await s().waitFor("step 2", async () => (await dialogText()).includes("Как отметить сделанное?"));
  assert.ok(await exists("//dialog//button[normalize-space(.)='Перейти к вечеру' and @disabled]"));
  await click(byText("Купить яблоки"));
  await click(byText("Перейти к вечеру"));
  await s().waitFor("the evening", "return !!document.querySelector('dialog .hero.dusk')");
  assert.ok(await exists("//dialog//button[normalize-space(.)='Сохранить итог' and @disabled]"));
  await click(byText("Подставить пример Колвара"));
  await click(byText("Сохранить итог"));
  await s().waitFor("the end", async () => (await dialogText()).includes("День Колвара завершён"));
  const text = await dialogText();
  assert.match(text, /Учебный пример · 3 \/ 3/);
  assert.match(text, /Купить яблоки ✓\nЛёва сам разложил яблоки в форме\. Получилось целое солнце\./);
  assert.ok(await exists(byText("Создать дневник…")), "with no journal the example ends in creating one");
  await s().screenshot("minute-ru");

  await click(byText("Все темы"));
  await s().waitFor("the tour again", "return !!document.querySelector('dialog.course[open]')");
  await click(byText("Пример за минуту"));
  await s().waitFor(
    "the kept task",
    async () => (await s().execute("return document.querySelector('dialog input').value")) === "Купить яблоки",
  );
  await click(byText("Все темы"));
  assert.deepEqual(fs.readdirSync(home.journals), []);
});

test("the sample without a journal shows Kolvar's Today and leaves to the welcome screen", async () => {
  await recordCalls();
  await click(byText("Попробуйте в примере"));
  await s().waitFor("the sample's Today", "return !!document.querySelector('.workspace')");
  await waitForMain("Kolvar's day", (text) => text.includes("Купить яблоки по дороге домой"));
  const main = await mainText();
  assert.match(main, /2 \/ 3/);
  assert.match(main, /До конца работы · 25 мин/);
  assert.match(main, /Разобрать правки к тексту/);
  assert.match(await shown("header"), /Сегодня · Пример Колвара/);
  assert.match(await shown(".bar"), /Учебный пример\s+В меню «…» у дела выберите «Фокус»\. Esc вернёт вас сюда\./);
  assert.match(await shown("aside"), /Пример Колвара\nИзменения не сохраняются\nВыйти из примера/);
  assert.ok(!(await exists("//aside//button[normalize-space(.)='Пройти обучение']")));
  assert.match(await shown("aside nav"), /Входящие\s*2/);
  assert.match(await shown("aside nav"), /Архив/, "every section is listed");
  await s().screenshot("sample-today-ru");

  await click("//aside//button[starts-with(normalize-space(.), 'Входящие')]");
  await waitForMain(
    "two Inbox items",
    (text) => text.includes("Позвонить в мастерскую") && text.includes("Идея для обложки"),
  );

  // The bar's "К обучению" comes back to the tour without leaving the sample.
  await click(byText("К обучению"));
  await s().waitFor("the tour", "return !!document.querySelector('dialog.course[open]')");
  assert.ok(!(await exists(byText("Открыть раздел"))), "the sample is no real journal");
  await click("//dialog//button[@aria-label='Закрыть']");
  await dialogClosed();

  await click("//div[contains(@class,'bar')]//button[@aria-label='Выйти из примера']");
  await s().waitFor("the welcome screen", "return !!document.querySelector('.welcome')");
  assert.deepEqual(await hostCalls(), []);

  await click("//div[contains(@class,'welcome')]//button[normalize-space(.)='Пройти обучение']");
  await s().waitFor("the tour from the welcome screen", "return !!document.querySelector('dialog.course[open]')");
  await s().keys(chord(ESCAPE));
  await dialogClosed();
});

test("in English the tour, the example and the sample speak English, and the sample follows a switch", async () => {
  await setLanguage("en");
  await openTour();
  await click(byText("How it fits together"));
  assert.match(await dialogText(), /Pick any topic\. Return anytime with F1\./);
  await s().screenshot("tour-en");
  await click(byText("Finish a project"));
  await s().waitFor("the answer", async () => (await shown(".lesson .answer")).startsWith("Open Goals & projects."));
  await s().screenshot("tour-answer-en");
  await click(byText("Next topic"));
  await s().waitFor("the project lesson", async () => (await shown(".topics .chosen")).includes("Goals & projects"));

  await click(byText("One-minute example"));
  await s().waitFor("the example", async () => (await dialogText()).includes("Practice day · 1 / 3"));
  assert.equal(
    await s().execute("return document.querySelector('dialog input').value"),
    "Pick up apples on the way home",
  );
  await click(byText("Start the day"));
  await click(byText("Pick up apples on the way home"));
  await click(byText("Go to evening"));
  await click(byText("Use Kolvar’s example"));
  await s().screenshot("minute-en");
  await click(byText("All topics"));

  await click(byText("How it fits together"));
  await click(byText("Try in the sample"));
  await waitForMain("Kolvar's day in English", (text) => text.includes("Pick up apples on the way home"));
  await setLanguage("ru");
  await waitForMain("the sample in Russian", (text) => text.includes("Купить яблоки по дороге домой"));
  await setLanguage("en");
  await waitForMain("the sample in English again", (text) => text.includes("Review the edits"));
  assert.match(await shown("header"), /Today · Kolvar’s example/);
  await s().screenshot("sample-today-en");
  await click(byText("Leave example"));
  await s().waitFor("the welcome screen", "return !!document.querySelector('.welcome')");
  await setLanguage("ru");
});

test("with a journal open the sample parks it: page, day, draft and focus come back with one load", async () => {
  queueChoices(home, home.journals);
  await click(byText("Создать дневник…"));
  await s().waitFor("the workspace", "return !!document.querySelector('.workspace')");
  const root = path.join(home.journals, "Lumeth Day");
  fs.mkdirSync(path.join(root, "Дела"), { recursive: true });
  fs.writeFileSync(
    path.join(root, "Дела/polit.md"),
    `---\nlumethday: 1\ndate: "${today}"\ntitle: "Полить цветы"\nuid: "2C3D4E5F-6071-4B82-AD3E-4F5A6B7C8D9E"\n---\n`,
  );
  await click(byText("Начать день"));
  await waitForMain("the watered plants", (text) => text.includes("Полить цветы"));
  await click("//main//button[normalize-space(.)='Фокус']");
  await s().waitFor("the focus view", "return !!document.querySelector('section.focus')");
  await s().keys(chord(ESCAPE));
  await click("//header//button[@aria-label='Вперёд']");
  await type("//main//input[@id='intent']", "Позвонить маме");
  const heading = await shown("main h1");

  await openTour();
  assert.ok(await exists(byText("Открыть раздел")), "a real journal offers the lesson's section");
  await recordCalls();
  await click(byText("Попробуйте в примере"));
  await waitForMain("Kolvar's day", (text) => text.includes("Купить яблоки по дороге домой"));
  assert.match(await shown("aside"), /В свой дневник/);
  assert.ok(!(await exists("//aside//button[starts-with(normalize-space(.), 'Фокус ·')]")), "the timer is parked");

  // Nothing reaches the host: a save, a reload, an outside change and the window's focus.
  await click("(//main//button[@aria-label='Завершить дело'])[1]");
  await s().waitFor("the saved tick", async () => (await shown("main")).includes("3 / 3"));
  await s().keys(chord(CTRL, "r"));
  fs.writeFileSync(
    path.join(root, "Дела/outside.md"),
    `---\nlumethday: 1\ndate: "${today}"\ntitle: "Снаружи"\nuid: "5E6F7081-92A3-4B4C-8D5E-6F708192A3B4"\n---\n`,
  );
  await s().execute("window.dispatchEvent(new Event('focus'))");
  await new Promise((resolve) => setTimeout(resolve, 1500));
  assert.deepEqual(await hostCalls(), []);
  assert.ok(!(await mainText()).includes("Снаружи"));

  await click("//aside//button[normalize-space(.)='В свой дневник']");
  await s().waitFor("the real journal", async () => (await shown("main h1")) === heading);
  assert.equal(await s().execute("return document.querySelector('#intent').value"), "Позвонить маме");
  assert.match(await shown("aside"), /Фокус · \d+ мин/);
  await s().waitFor("the reload", async () => (await hostCalls()).includes("load"));
  await click("//header//button[@aria-label='Сегодня']");
  await waitForMain("the outside task after the reload", (text) => text.includes("Снаружи"));
  assert.deepEqual(await hostCalls(), ["load"]);
});

test("every entry point opens the tour; a lesson opens its section, and the settings lesson the settings", async () => {
  const closeTour = async () => {
    await s().keys(chord(ESCAPE));
    await dialogClosed();
  };
  const tourShown = () => s().waitFor("the tour", "return !!document.querySelector('dialog.course[open] .learn')");
  await click("//header//button[@aria-label='Вперёд']");
  const entries = [
    ["the sidebar", async () => click("//aside/button[normalize-space(.)='Пройти обучение']")],
    ["Today's first steps", async () => click("//main//button[normalize-space(.)='Пройти обучение']")],
    [
      "the More sheet",
      async () => {
        await click("//header//button[@aria-label='Ещё']");
        await click("//dialog//button[normalize-space(.)='Пройти обучение']");
      },
    ],
    [
      "the settings sheet",
      async () => {
        await s().keys(chord(CTRL, ","));
        await click("//dialog//button[normalize-space(.)='Пройти обучение']");
      },
    ],
  ];
  for (const [where, open] of entries) {
    await open();
    await tourShown().catch(() => assert.fail(`no tour from ${where}`));
    await closeTour();
  }

  await openTour();
  await click("//div[contains(@class,'topics')]//button[normalize-space(.)='Вечер и записка']");
  await s().waitFor("the evening lesson at dusk", "return !!document.querySelector('.lesson .hero.dusk')");
  await click(byText("Запомнить другое"));
  await s().screenshot("tour-evening-ru");
  await click("//div[contains(@class,'topics')]//button[normalize-space(.)='Неделя']");
  await click(byText("Открыть раздел"));
  await dialogClosed();
  assert.equal(await shown("header b"), "Неделя");

  await openTour();
  await click("//div[contains(@class,'topics')]//button[normalize-space(.)='Под себя']");
  await s().waitFor("the last lesson", async () => (await shown(".topics .chosen")).includes("Под себя"));
  assert.ok(!(await exists("//dialog//button[contains(@class,'primary') and not(contains(.,'Пример за минуту'))]")));
  assert.ok(!(await exists(byText("Попробуйте в примере"))), "the settings lesson has no sample");
  await click("//dialog//button[normalize-space(.)='Настройки']");
  await s().waitFor("the settings", async () => (await dialogText()).includes("Язык / Language"));
  await closeTour();
});
