// The accessibility audit in the real window: axe-core runs inside the program's web view over
// the pages and sheets, in both themes and both languages. A serious or critical violation fails;
// the moderate and minor ones are printed so they stay in sight.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import crypto from "node:crypto";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { controls } from "./lib/controls.mjs";
import { launch, makeHome, queueChoices, repo } from "./lib/app.mjs";
import { dayFrom, entryText, prepareJournal, uid } from "./lib/journal.mjs";
import { CTRL, ESCAPE, F1, SHIFT, chord } from "./lib/keys.mjs";

const axeSource = fs.readFileSync(path.join(repo, "ui/node_modules/axe-core/axe.min.js"), "utf8");

let app;
let home;
let root;
let empty;
const s = () => app.session;
const { element, click, type, dialogClosed } = controls(s);
const today = dayFrom(0);

// The update server answers nothing at first, so the check at start stays silent, and offers a
// newer release once the walk reaches the update sheet.
let offered = null;
const server = http.createServer((request, response) => {
  if (request.url !== "/updates/desktop.json" || !offered) return response.writeHead(404).end();
  response.writeHead(200, { "content-type": "application/json" }).end(JSON.stringify(offered));
});

// The journal as it is met in the morning: an Inbox item and a project with a task, nothing dated today.
const project = { uid: uid(), title: "Ремонт балкона", created: today };
const mail = { uid: uid(), title: "Разобрать почту", created: today, date: today, moves: "2" };
/** Entry files of the folder, each named by its uid. */
const files = (folder, ...entries) =>
  Object.fromEntries(entries.map(([fields, body]) => [`${folder}/${fields.uid}.md`, entryText(fields, body)]));
const journal = {
  ...files(
    "Дела",
    [{ uid: uid(), title: "Купить марки", created: today }],
    [{ uid: uid(), title: "Купить краску", created: today, project: project.uid }],
  ),
  ...files("Проекты", [project, "Покрасить стены до холодов"]),
};
// Written once the day is started: two more priorities make three, and a task moved twice with
// an earlier version, whose star opens the replace sheet and whose link the resolve sheet.
const laterTasks = {
  ...files(
    "Дела",
    [{ uid: uid(), title: "Позвонить в банк", created: today, date: today, main: "yes" }],
    [{ uid: uid(), title: "Оплатить счёт", created: today, date: today, main: "yes" }],
    [mail],
  ),
  [`История/${mail.uid}/${Date.now() - 86400000}-${crypto.randomUUID().toUpperCase()}.md`]: entryText({
    ...mail,
    moves: "1",
    date: dayFrom(-1),
  }),
};

/** Runs axe over the document as it stands and answers its violations, simplified. */
async function audit() {
  // The page's policy forbids eval; a WebDriver script is the automation's own and may define it.
  if (!(await s().execute("return !!window.axe"))) await s().execute(`${axeSource}\nreturn true;`);
  const answer = await s().executeAsync(
    `const done = arguments[arguments.length - 1];
     window.axe
       .run(document, { resultTypes: ["violations"], runOnly: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa", "best-practice"] })
       .then((r) => done({ violations: r.violations.map((v) => ({ id: v.id, impact: v.impact, help: v.help,
         nodes: v.nodes.slice(0, 4).map((n) => n.target.join(" ") + " :: " + n.failureSummary.split("\\n").slice(1, 3).join(" ")) })) }),
             (e) => done({ error: String(e) }));`,
  );
  assert.equal(answer.error, undefined, answer.error);
  return answer.violations;
}

const findings = new Map();

/** Audits the current state under its name; the verdict is given per theme and language. */
async function check(name) {
  await s().waitFor("animations to settle", "return document.getAnimations().every((a) => a.playState !== 'running')");
  findings.set(name, await audit());
}

/** Settings are opened by their shortcut, so the steps do not depend on the interface language. */
async function setPrefs(lang, theme) {
  await s().keys(chord(CTRL, ","));
  await element("//dialog[@open]//select");
  await click(`//dialog//option[@value='${lang}']`);
  await click(`//dialog//option[@value='${theme}']`);
  await s().waitFor(
    theme,
    "return document.querySelector('.app').dataset.theme === arguments[0] && document.documentElement.lang === arguments[1]",
    20000,
    theme,
    lang,
  );
  await s().keys(chord(ESCAPE));
  await dialogClosed();
}

const passes = [
  ["ru", "light"],
  ["ru", "dark"],
  ["en", "light"],
  ["en", "dark"],
];

/** A sheet opened by the function and shown once `ready` finds its content, audited, then closed with Escape. */
async function sheet(name, open, ready = "//dialog[@open]") {
  await open();
  await element(ready);
  await check(name);
  await s().keys(chord(ESCAPE));
  await dialogClosed();
}

/** Either language's words of a button. */
const either = (ru, en) =>
  `//button[normalize-space(.)=${JSON.stringify(ru)} or normalize-space(.)=${JSON.stringify(en)}]`;

const nav = (n) => `//aside//nav/button[${n}]`;
const row = (title) =>
  `//main//div[contains(@class,'task') and .//button[contains(@class,'taskname') and starts-with(normalize-space(.), ${JSON.stringify(title)})]]`;

/** A page opened from the sidebar, which marks that control alone as the current page. */
async function page(name, xpath) {
  await click(xpath);
  await s().waitFor(name, "return !!document.querySelector('main h1, main h2')");
  const current = await s().execute(
    `const marked = [...document.querySelectorAll("aside [aria-current=page]")];
     return marked.length === 1 && marked[0] === document.evaluate(arguments[0], document, null, 9, null).singleNodeValue;`,
    xpath,
  );
  assert.ok(current, `${name}: the sidebar marks its control alone as the current page`);
  await check(name);
}

/** Walks the pages and sheets reachable in the open journal, in the current theme and language. */
async function walk(tag) {
  await click(nav(1));
  await check(`${tag} today`);
  await page(`${tag} inbox`, nav(2));
  await page(`${tag} week`, nav(3));
  if (!(await s().execute("return document.querySelectorAll('aside nav button').length > 4"))) await click(nav(4));
  const names = ["notes", "projects", "season", "year", "review", "archive"];
  for (const [index, name] of names.entries()) {
    await page(`${tag} ${name}`, nav(5 + index));
    if (name !== "projects") continue;
    await click(
      `//main//button[contains(@class,'wide') and contains(normalize-space(.), ${JSON.stringify(project.title)})]`,
    );
    await element(row("Купить краску"));
    await check(`${tag} project`);
  }
  await page(`${tag} restart`, "//aside/button[last()]");
  await page(`${tag} folder`, "//aside//div[contains(@class,'foot')]/button[1]");
  await click(nav(1));
  await sheet(`${tag} quick`, () => s().keys(chord(CTRL, "n")));
  await sheet(`${tag} search`, () => s().keys(chord(CTRL, "k")));
  await sheet(`${tag} settings`, () => s().keys(chord(CTRL, ",")));
  await sheet(`${tag} about`, async () => {
    await s().keys(chord(CTRL, ","));
    await click("//dialog//div[contains(@class,'wrap')]/button[2]");
  });
  await sheet(
    `${tag} update`,
    async () => {
      await s().keys(chord(CTRL, ","));
      await click(`//dialog${either("Проверить обновления…", "Check for Updates…")}`);
    },
    "//dialog[@open]//p[contains(@class,'notes')]",
  );
  await sheet(`${tag} evening`, () => s().keys(chord(CTRL, SHIFT, "e")));
  await sheet(`${tag} tour`, () => s().keys(chord(F1)));
  await sheet(`${tag} more`, () => click("//header/button[last()]"));
  await sheet(`${tag} keys`, () => s().keys(chord(CTRL, SHIFT, "/")));
  await sheet(`${tag} taskmenu`, () => click("//main//div[contains(@class,'task')]//button[last()]"));
  await sheet(`${tag} edit`, () => click("//main//button[contains(@class,'taskname')]"));
  // A refused save shows its reason in the sheet, as an alert.
  await sheet(
    `${tag} edit error`,
    async () => {
      await click(`${row(mail.title)}//button[contains(@class,'taskname')]`);
      await click("//dialog//input[@type='checkbox']");
      await click("//dialog//button[@type='submit']");
    },
    "//dialog[@open]//p[@role='alert']",
  );
  await sheet(
    `${tag} history`,
    async () => {
      await click(`${row(mail.title)}//button[contains(@class,'taskname')]`);
      await click(`//dialog${either("История", "History")}`);
    },
    "//dialog[@open]//details",
  );
  // The fourth star of the day asks which priority gives way; nothing is saved.
  await sheet(`${tag} replace`, () =>
    click(`${row(mail.title)}//button[@aria-pressed='false' and not(contains(@class,'green'))]`),
  );
  await sheet(`${tag} resolve`, () => click(`${row(mail.title)}//button[contains(@class,'link')]`));
  await sheet(`${tag} minute`, async () => {
    await s().keys(chord(F1));
    await click(either("Пример за минуту", "One-minute example"));
  });
  await click(nav(3));
  await sheet(`${tag} weekly`, () => click(either("Обзор недели · 30 минут", "Weekly review · 30 min")));
  await click(nav(1));
  await click("//main//div[contains(@class,'task')]//button[last()]");
  await click(`//dialog${either("Фокус", "Focus")}`);
  await s().waitFor("the focus view", "return !!document.querySelector('section.focus')");
  await check(`${tag} focus`);
  await s().keys(chord(ESCAPE));
  await s().waitFor("Today again", "return !!document.querySelector('.workspace main')");
}

before(async () => {
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  home = makeHome("accessibility");
  root = path.join(home.journals, "Дневник");
  empty = path.join(home.journals, "Пустая папка");
  prepareJournal(root, journal);
  fs.mkdirSync(empty);
  app = await launch(home, { env: { LUMETH_UPDATE_SERVER: `http://127.0.0.1:${server.address().port}` } });
});

after(async () => {
  await app?.quit();
  server.closeAllConnections();
  server.close();
});

test("every page and sheet passes the audit in both themes and both languages", async () => {
  // Without a journal: the welcome screen, and the sheet that asks before an empty folder becomes
  // a journal; closing that sheet closes the folder again.
  for (const [lang, theme] of passes) {
    await setPrefs(lang, theme);
    await check(`welcome ${lang} ${theme}`);
    queueChoices(home, empty);
    await sheet(
      `confirm ${lang} ${theme}`,
      () => s().keys(chord(CTRL, "o")),
      "//dialog[@open]//button[contains(@class,'primary')]",
    );
    await s().waitFor("the welcome screen", "return !!document.querySelector('.welcome')");
  }

  queueChoices(home, root);
  await s().keys(chord(CTRL, "o"));
  await s().waitFor("the workspace", "return !!document.querySelector('.workspace')");
  for (const [lang, theme] of passes) {
    await setPrefs(lang, theme);
    await element("//main//div[contains(@class,'form')]//input[@id='intent']");
    await check(`morning ${lang} ${theme}`);
    await sheet(
      `fromInbox ${lang} ${theme}`,
      () => click("//main//div[contains(@class,'form')]//button[@type='button']"),
      "//dialog[@open]//button[contains(@class,'wide')]",
    );
  }
  await type("//main//div[contains(@class,'form')]//input[@id='intent']", "Спокойно поужинать");
  await type("(//main//div[contains(@class,'form')]//input)[2]", "Отправить макет");
  await click("//main//div[contains(@class,'form')]//button[@type='submit']");
  await s().waitFor("the day plan", "return !!document.querySelector('main button.taskname')");
  prepareJournal(root, laterTasks);
  await element(row(mail.title));
  offered = {
    version: "99.0.0",
    notes: "Быстрее и надёжнее.",
    platforms: {
      [`linux-${process.arch === "arm64" ? "aarch64" : "x86_64"}`]: { url: "http://127.0.0.1:9/none", signature: "" },
    },
  };

  for (const [lang, theme] of passes) {
    await setPrefs(lang, theme);
    await walk(`${lang} ${theme}`);
  }

  await s().keys(chord(CTRL, SHIFT, "e"));
  await type("//dialog//textarea", "A calm day");
  await click("//dialog//button[@type='submit']");
  await dialogClosed();
  await s().waitFor("the closed day", "return document.querySelector('main').innerText.includes('A calm day')");
  for (const [lang, theme] of passes) {
    await setPrefs(lang, theme);
    await check(`closed ${lang} ${theme}`);
  }

  const failing = [];
  for (const [name, violations] of findings) {
    for (const v of violations) {
      const line = `${name}: [${v.impact}] ${v.id} (${v.help})\n    ${v.nodes.join("\n    ")}`;
      if (v.impact === "serious" || v.impact === "critical") failing.push(line);
      else console.log(`moderate/minor ${line}`);
    }
  }
  assert.deepEqual(failing, []);
});
