// Spelling in the real window: WebKit's spell checker underlines a misspelt word in a field, with
// the dictionaries of the interface language and of English, and the setting turns it off and on.
// What is underlined is read off screenshots of the field: the red of the marks under each word.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import { controls } from "./lib/controls.mjs";
import { quitAndRemove } from "./lib/app.mjs";
import { decodePng } from "./lib/png.mjs";
import { startWithNewJournal } from "./lib/start.mjs";

let app;
let home;
const s = () => app.session;
const { element, click, type, dialogClosed } = controls(s);
const field = "//main//input[@id='intent']";

before(async () => {
  ({ app, home } = await startWithNewJournal("spelling"));
  await element(field);
});

after(() => quitAndRemove(app, home));

/** Where each word of the field's text is drawn, from the field's left edge, in its own font. */
const wordSpans = (xpath) =>
  s().execute(
    `const input = document.evaluate(arguments[0], document, null, 9, null).singleNodeValue;
     const style = getComputedStyle(input);
     const context = document.createElement("canvas").getContext("2d");
     context.font = [style.fontStyle, style.fontWeight, style.fontSize, style.fontFamily].join(" ");
     const left = parseFloat(style.paddingLeft) + parseFloat(style.borderLeftWidth) - input.scrollLeft;
     const spans = [];
     for (const match of input.value.matchAll(/\\S+/g)) {
       const start = left + context.measureText(input.value.slice(0, match.index)).width;
       spans.push([match[0], start, start + context.measureText(match[0]).width]);
     }
     return spans;`,
    xpath,
  );

/** The columns of the field's picture that hold the red of a spelling mark. */
async function redColumns(name) {
  const picture = decodePng(fs.readFileSync(await s().screenshot(name, await element(field))));
  const columns = new Set();
  for (let y = 0; y < picture.height; y++) {
    for (let x = 0; x < picture.width; x++) {
      const [r, g, b] = picture.pixel(x, y);
      // The dotted line is drawn thin and light: red well above green and blue.
      if (r > 200 && r - g > 50 && r - b > 50) columns.add(x);
    }
  }
  return columns;
}

/** Waits until the words under a mark are those expected; answers the last picture's file name. */
async function underlined(name, expected) {
  let seen = [];
  await s()
    .waitFor(`the marks under ${JSON.stringify(expected)}`, async () => {
      const red = await redColumns(name);
      const spans = await wordSpans(field);
      seen = spans.filter(([, start, end]) => [...red].some((x) => x >= start - 1 && x <= end + 1)).map(([w]) => w);
      return JSON.stringify(seen) === JSON.stringify(expected);
    })
    .catch(() => assert.fail(`underlined ${JSON.stringify(seen)}, expected ${JSON.stringify(expected)}`));
}

async function setting(label, xpath) {
  await click("//aside//button[@aria-label='Настройки' or @aria-label='Settings']");
  await click(xpath);
  await s().screenshot(label);
  await click("//dialog//button[@aria-label='Закрыть' or @aria-label='Close']");
  await dialogClosed();
}

const spellingBox =
  "//dialog//label[contains(normalize-space(.), 'орфографию') or contains(normalize-space(.), 'spelling')]/input";

test("a misspelt word of either language is underlined, words spelt right in either are not", async () => {
  // Nothing set: the checking is on by default.
  // The last word is misspelt in both, so once it is marked, the words before it have been checked.
  await type(field, "привет world превед wrold ");
  await underlined("spelling-ru-on", ["превед", "wrold"]);
});

test("the setting takes the marks away at once and brings the checking back", async () => {
  await setting("spelling-setting-off", spellingBox);
  assert.equal(await s().execute("return JSON.parse(localStorage.getItem('prefs')).spelling"), false);
  await underlined("spelling-ru-off", []);
  await type(field, "ашибка превед ");
  await underlined("spelling-ru-off-typed", []);

  await setting("spelling-setting-on", spellingBox);
  assert.equal(await s().execute("return JSON.parse(localStorage.getItem('prefs')).spelling"), true);
  await type(field, "ашибка мир ");
  await underlined("spelling-ru-on-again", ["ашибка"]);
});

test("in the English interface the host checks English alone", async () => {
  await setting("spelling-setting-english", "(//dialog//select)[1]/option[@value='en']");
  await type(field, "world привет wrold ");
  await underlined("spelling-en", ["привет", "wrold"]);
  await setting("spelling-setting-russian", "(//dialog//select)[1]/option[@value='ru']");
  await type(field, "world привет wrold ");
  await underlined("spelling-ru-again", ["wrold"]);
});
