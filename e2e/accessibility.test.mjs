// The accessibility audit in the real window: axe-core runs inside the program's web view over
// the pages and sheets, in both themes and both languages. A serious or critical violation fails;
// the moderate and minor ones are printed so they stay in sight.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { byText, controls } from "./lib/controls.mjs";
import { launch, makeHome, queueChoices, repo } from "./lib/app.mjs";
import { CTRL, ESCAPE, F1, chord } from "./lib/keys.mjs";

const axeSource = fs.readFileSync(path.join(repo, "ui/node_modules/axe-core/axe.min.js"), "utf8");

let app;
let home;
const s = () => app.session;
const { element, click, type, dialogClosed } = controls(s);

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

/** A sheet opened by the function, audited, then closed with Escape. */
async function sheet(name, open) {
  await open();
  await element("//dialog[@open]");
  await check(name);
  await s().keys(chord(ESCAPE));
  await dialogClosed();
}

const nav = (n) => `//aside//nav/button[${n}]`;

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
  for (const [index, name] of names.entries()) await page(`${tag} ${name}`, nav(5 + index));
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
  await sheet(`${tag} evening`, () => s().keys(chord(CTRL, "\uE008", "e")));
  await sheet(`${tag} tour`, () => s().keys(chord(F1)));
  await sheet(`${tag} more`, () => click("//header/button[last()]"));
  await sheet(`${tag} taskmenu`, () => click("//main//div[contains(@class,'task')]//button[last()]"));
  await sheet(`${tag} edit`, () => click("//main//button[contains(@class,'taskname')]"));
  if (tag !== "ru light") return;
  // Reached by their Russian names, so in one language only.
  await sheet(`${tag} minute`, async () => {
    await s().keys(chord(F1));
    await click(byText("Пример за минуту"));
  });
  await click(nav(3));
  await sheet(`${tag} weekly`, () => click(byText("Обзор недели · 30 минут")));
  await click(nav(1));
  await click("//main//div[contains(@class,'task')]//button[last()]");
  await click("//dialog//button[normalize-space(.)='Фокус']");
  await s().waitFor("the focus view", "return !!document.querySelector('section.focus')");
  await check(`${tag} focus`);
  await s().keys(chord(ESCAPE));
  await s().waitFor("Today again", "return !!document.querySelector('.workspace main')");
}

before(async () => {
  home = makeHome("accessibility");
  app = await launch(home);
});

after(async () => {
  await app?.quit();
});

test("every page and sheet passes the audit in both themes and both languages", async () => {
  await check("welcome ru light");
  queueChoices(home, home.journals);
  await click(byText("Создать дневник…"));
  await s().waitFor("the workspace", "return !!document.querySelector('.workspace')");
  await check("morning ru");
  await type("//main//input[@placeholder='Например, спокойно поужинать с семьёй']", "Спокойно поужинать");
  await type("//main//input[@placeholder='Например, отправить макет до обеда']", "Отправить макет");
  await click(byText("Начать день"));
  await s().waitFor("the day plan", "return !!document.querySelector('main button.taskname')");
  await s().keys(chord(CTRL, "n"));
  await type("//dialog//input", "Купить марки");
  await click("//dialog//button[@type='submit']");
  await dialogClosed();

  for (const [lang, theme] of [
    ["ru", "light"],
    ["ru", "dark"],
    ["en", "light"],
    ["en", "dark"],
  ]) {
    await setPrefs(lang, theme);
    await walk(`${lang} ${theme}`);
  }

  await s().keys(chord(CTRL, "\uE008", "e"));
  await type("//dialog//textarea", "A calm day");
  await click("//dialog//button[@type='submit']");
  await dialogClosed();
  await s().waitFor("the closed day", "return document.querySelector('main').innerText.includes('A calm day')");
  await check("closed en dark");
  await setPrefs("ru", "light");
  await check("closed ru light");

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
