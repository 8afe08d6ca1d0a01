// The welcome screen and the workspace in the real window: languages, the way in, the
// shortcuts, the sidebar, the right-hand column, and screenshots in both themes.
import { test, after } from "node:test";
import assert from "node:assert/strict";
import { launch, makeHome, queueChoices, portalRequests } from "./lib/app.mjs";
import { chord, CTRL, ESCAPE, F1 } from "./lib/keys.mjs";
import { readPng } from "./lib/pixels.mjs";

const running = [];
after(async () => {
  for (const app of running) await app.quit();
});

async function start(name, lang) {
  const home = makeHome(name);
  const app = await launch(home, { env: { LANG: `${lang}.UTF-8`, LANGUAGE: lang.slice(0, 2) } });
  running.push(app);
  await app.session.waitFor("the welcome screen", "return !!document.querySelector('.welcome h1')");
  return app;
}

const text = (css) => `return document.querySelector(${JSON.stringify(css)})?.innerText ?? null`;
const dialogTitle = "return document.querySelector('dialog[open] h2')?.textContent ?? null";

async function size(s, width, height) {
  await s.call("POST", "/window/rect", { width, height });
  await s.waitFor(
    `a ${width} × ${height} window`,
    `return window.innerWidth === ${width} && window.innerHeight === ${height}`,
  );
}

async function theme(s, value) {
  await s.execute(
    "const p = JSON.parse(localStorage.getItem('prefs') ?? '{}'); p.theme = arguments[0]; localStorage.setItem('prefs', JSON.stringify(p)); location.reload();",
    value,
  );
  // While the page unloads, WebDriver refuses scripts; that only means it is not back yet.
  await s.waitFor("the page after reload", () =>
    s.execute(`return document.querySelector('.app')?.dataset.theme === ${JSON.stringify(value)}`).catch(() => false),
  );
}

async function shots(s, name) {
  for (const [width, height] of [
    [1220, 810],
    [760, 570],
  ]) {
    await size(s, width, height);
    await s.screenshot(`${name}-${width}x${height}`);
  }
  await size(s, 1220, 810);
}

test("the welcome screen speaks the system's language", async () => {
  const en = await start("welcome-en", "en_US");
  assert.equal(
    await en.session.execute("return document.querySelector('.welcome h1').textContent"),
    "What would you like\nto make time for today?",
  );
  assert.match(
    await en.session.execute(text(".welcome section")),
    /Choose a folder on your computer for your journal\./,
  );
  assert.equal(await en.session.execute("return document.documentElement.lang"), "en");
  await en.session.screenshot("welcome-en");
  await en.quit();
  running.pop();

  const ru = await start("welcome-ru", "ru_RU");
  const s = ru.session;
  assert.equal(
    await s.execute("return document.querySelector('.welcome h1').textContent"),
    "На что вам хочется\nоставить время сегодня?",
  );
  const section = await s.execute(text(".welcome section"));
  for (const line of [
    "С чего начнём?",
    "на компьютере",
    "Создать дневник…",
    "Пройти обучение",
    "Открыть свой дневник…",
    "Показывать первые шаги",
    "Записи хранятся локально. Аккаунт не нужен.",
  ])
    assert.ok(section.includes(line), line);
  assert.ok(!section.includes("Mac"));
  // Georgia is for the brand row and the main heading; the rest reads in the interface's font.
  const fonts = await s.execute(
    "return ['.brand', '.welcome h1', '.welcome section h2', '.welcome section p'].map((css) => getComputedStyle(document.querySelector(css)).fontFamily)",
  );
  assert.deepEqual(
    fonts.map((font) => font.startsWith("Georgia")),
    [true, true, false, false],
  );
  assert.equal(fonts[2], fonts[3]);

  await s.click(".welcome input[type=checkbox]");
  const withoutGuide = await s.execute(text(".welcome section"));
  assert.ok(!withoutGuide.includes("Пройти обучение") && !withoutGuide.includes("на компьютере"));
  await s.click(".welcome input[type=checkbox]");
});

test("a cancelled chooser leaves the welcome screen as it was", async () => {
  const app = running.at(-1);
  const s = app.session;
  const before = await s.execute("return document.querySelector('.welcome').innerHTML");
  const asked = portalRequests(app.home).length;
  queueChoices(app.home, null);
  await s.click(".welcome button.primary");
  await s.waitFor("the chooser", () => portalRequests(app.home).length > asked);
  await s.waitFor("the end of the opening", "return !document.querySelector('dialog[open]')");
  assert.equal(await s.execute("return document.querySelector('.welcome')?.innerHTML"), before);
});

test("screenshots of the welcome screen in both themes", async () => {
  const s = running.at(-1).session;
  await theme(s, "light");
  await shots(s, "welcome-light");
  await theme(s, "dark");
  await shots(s, "welcome-dark");
  await theme(s, "auto");
});

// Where the emblem and the landscape come from, and how wide each is once loaded (0: it did not load).
const pictures = `const done = arguments[0];
  const logo = document.querySelector("img.logo");
  const art = /url\\("([^"]+)"\\)/.exec(getComputedStyle(document.querySelector(".landscape")).backgroundImage)?.[1];
  const image = new Image();
  const answer = () => done({ logo: [new URL(logo.src).pathname, logo.naturalWidth], art: [new URL(art).pathname, image.naturalWidth] });
  image.onload = image.onerror = answer;
  image.src = art;`;

test("the landscape and the emblem load from the root of the page", async () => {
  const s = running.at(-1).session;
  for (const [value, art] of [
    ["light", "/Dawn.png"],
    ["dark", "/Dusk.png"],
  ]) {
    await theme(s, value);
    await s.waitFor("the emblem", "return document.querySelector('img.logo').complete");
    assert.deepEqual(await s.executeAsync(pictures), { logo: ["/logo-alpha.png", 512], art: [art, 1920] });
  }
  await theme(s, "auto");
});

test("the workspace: the way in, the sidebar, the shortcuts and the right-hand column", async () => {
  const app = running.at(-1);
  const s = app.session;
  queueChoices(app.home, app.home.journals);
  await s.click(".welcome button.primary");
  await s.waitFor("the workspace", "return !!document.querySelector('.workspace')");

  const listed = () => s.execute("return [...document.querySelectorAll('nav button')].map((b) => b.innerText.trim())");
  assert.deepEqual(await listed(), ["Сегодня", "Входящие", "Неделя", "Ещё"]);
  await s.click("nav button[aria-expanded]");
  assert.deepEqual(await listed(), [
    "Сегодня",
    "Входящие",
    "Неделя",
    "Ещё",
    "Заметки",
    "Проекты",
    "Сезон",
    "Год",
    "Ревью",
    "Архив",
  ]);

  const title = text("header b");
  for (const [key, expected] of [
    ["2", "Входящие"],
    ["3", "Неделя"],
    ["1", "Сегодня"],
  ]) {
    await s.keys(chord(CTRL, key));
    assert.equal(await s.execute(title), expected);
  }
  await s.keys(chord(CTRL, "n"));
  assert.equal(await s.waitFor("quick capture", dialogTitle), "Lumeth Day");
  await s.keys(chord(CTRL, "k"));
  assert.ok(await s.execute("return !!document.querySelector('dialog[open]')"), "shortcuts wait while a sheet is open");
  await s.keys(chord(ESCAPE));
  await s.waitFor("the sheet to close", "return !document.querySelector('dialog[open]')");
  await s.keys(chord(CTRL, "k"));
  await s.waitFor("search", dialogTitle);
  await s.keys(chord(ESCAPE));
  await s.keys(chord(F1));
  assert.equal(await s.waitFor("the tour", dialogTitle), "Пройти обучение");
  assert.ok(await s.execute("return document.querySelector('dialog[open]').classList.contains('course')"));
  await s.keys(chord(ESCAPE));
  await s.waitFor("the tour to close", "return !document.querySelector('dialog[open]')");

  const rail = "return !!document.querySelector('.rail')";
  await size(s, 1100, 810);
  await s.waitFor("a narrow content column", "return !document.querySelector('.rail')");
  await size(s, 1220, 810);
  assert.ok(await s.waitFor("the right-hand column", rail));

  const [gripX, gripY] = await s.execute(
    "const r = document.querySelector('.grip').getBoundingClientRect(); return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)]",
  );
  await s.call("POST", "/actions", {
    actions: [
      {
        type: "pointer",
        id: "mouse",
        parameters: { pointerType: "mouse" },
        actions: [
          { type: "pointerMove", origin: "viewport", x: gripX, y: gripY },
          { type: "pointerDown", button: 0 },
          { type: "pointerMove", origin: "viewport", x: 520, y: 300, duration: 100 },
          { type: "pointerMove", origin: "viewport", x: 640, y: 300, duration: 100 },
          { type: "pointerUp", button: 0 },
        ],
      },
    ],
  });
  await s.call("DELETE", "/actions");
  assert.equal(await s.execute("return document.querySelector('aside:not(.rail)').getBoundingClientRect().width"), 380);
  assert.equal(await s.execute("return JSON.parse(localStorage.getItem('prefs')).width"), 380);
});

test("every navigation starts the page area at its top, once its scrolling is seen", async () => {
  const s = running.at(-1).session;
  await size(s, 760, 570);
  const top = "return document.querySelector('main').scrollTop";
  // Scrolls the page area to its end and waits for the frame that reports the scroll.
  const scrollDown = async () => {
    await s.executeAsync(`const done = arguments[arguments.length - 1];
      const main = document.querySelector("main");
      main.scrollTop = main.scrollHeight;
      requestAnimationFrame(() => setTimeout(done, 0));`);
    assert.ok((await s.execute(top)) > 0, "the page is taller than the window");
  };
  for (const [what, css] of [
    ["another page", "nav button:nth-of-type(2)"],
    ["back to Today", "header button[aria-label='Сегодня']"],
    ["the next day", "header button[aria-label='Вперёд']"],
    ["the day before", "header button[aria-label='Назад']"],
  ]) {
    if (what !== "back to Today") await scrollDown();
    await s.click(css);
    assert.equal(await s.execute(top), 0, what);
  }
  await size(s, 1220, 810);
});

// WebKitGTK's own overlay scrollbar takes no room, and shows itself and fades out, frames for
// seconds, whenever the page area starts to overflow, as at a page switch, with nothing scrolled.
test("the page area's scrollbar is drawn by the page's own rules, in its own room", async () => {
  const s = running.at(-1).session;
  await size(s, 760, 570);
  try {
    const bar = await s.execute(`const main = document.querySelector("main");
      return { scrolls: main.scrollHeight > main.clientHeight, room: main.offsetWidth - main.clientWidth };`);
    assert.deepEqual(bar, { scrolls: true, room: 6 });
  } finally {
    await size(s, 1220, 810);
  }
});

test("at 760 × 570 the sidebar lists every section, and its list shows no scrollbar over a sheet", async () => {
  const s = running.at(-1).session;
  const folded = await s.execute("return document.querySelector('nav button[aria-expanded]').ariaExpanded === 'false'");
  await size(s, 760, 570);
  try {
    if (folded) await s.click("nav button[aria-expanded]");
    const list = await s.execute(`const nav = document.querySelector("nav");
      const box = nav.getBoundingClientRect();
      const tour = [...document.querySelectorAll("aside > button")].find((b) => b.innerText.trim() === "Пройти обучение");
      return { fits: nav.scrollHeight <= nav.clientHeight, pages: [...nav.querySelectorAll("button")].map((b) => {
        const r = b.getBoundingClientRect();
        return [b.innerText.trim(), r.bottom <= box.bottom && r.bottom <= tour.getBoundingClientRect().top];
      }) };`);
    assert.equal(list.fits, true, JSON.stringify(list));
    assert.ok(list.pages.length === 10 && list.pages.every(([, whole]) => whole), JSON.stringify(list.pages));
    await s.screenshot("workspace-sidebar-760x570");
    // WebKitGTK would draw the list's scrollbar over the sheet, so the list has none while one is open.
    await s.click("header button[aria-label='Ещё']");
    await s.waitFor("the sheet", "return !!document.querySelector('dialog[open]')");
    assert.equal(await s.execute("return getComputedStyle(document.querySelector('nav')).overflowY"), "hidden");
    await s.screenshot("workspace-more-760x570");
    await s.keys(chord(ESCAPE));
    await s.waitFor("the sheet to close", "return !document.querySelector('dialog[open]')");
    assert.equal(await s.execute("return getComputedStyle(document.querySelector('nav')).overflowY"), "auto");
  } finally {
    if (await s.execute("return !!document.querySelector('dialog[open]')")) await s.keys(chord(ESCAPE));
    if (folded) await s.click("nav button[aria-expanded]");
    await size(s, 1220, 810);
  }
});

test("a sheet dims the page behind it by at least a fifth, in the dark theme as in the light", async () => {
  const s = running.at(-1).session;
  // The sidebar's left margin, which no sheet covers.
  const light = async (name) => {
    const shown = readPng(await s.screenshot(name));
    const [r, g, b] = shown.pixel(4, 400);
    return (r + g + b) / 3;
  };
  try {
    for (const value of ["light", "dark"]) {
      await theme(s, value);
      await s.waitFor("the resumed workspace", "return !!document.querySelector('.workspace')");
      const page = await light(`workspace-${value}-page`);
      await s.click("header button[aria-label='Ещё']");
      await s.waitFor("the sheet", "return !!document.querySelector('dialog[open]')");
      const behind = await light(`workspace-${value}-sheet`);
      await s.keys(chord(ESCAPE));
      await s.waitFor("the sheet to close", "return !document.querySelector('dialog[open]')");
      assert.ok(behind <= page * 0.8, `${value}: ${page} behind a sheet is ${behind}`);
    }
  } finally {
    if (await s.execute("return !!document.querySelector('dialog[open]')")) await s.keys(chord(ESCAPE));
    await theme(s, "auto");
  }
});

test("screenshots of the workspace in both themes", async () => {
  const s = running.at(-1).session;
  await theme(s, "light");
  await s.waitFor("the resumed workspace", "return !!document.querySelector('.workspace')");
  await shots(s, "workspace-light");
  await theme(s, "dark");
  await s.waitFor("the resumed workspace", "return !!document.querySelector('.workspace')");
  await shots(s, "workspace-dark");
});
