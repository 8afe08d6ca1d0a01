// A journal that takes a while to open says how far the opening has come on the welcome screen,
// in the interface language, and the line goes once the journal is shown.
import { test, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { launch, makeHome } from "./lib/app.mjs";
import { entryText, prepareJournal, uid } from "./lib/journal.mjs";

// The host's answer comes this late, as a large journal's does.
const lateMs = 3000;

// Every text the line shows until the workspace is drawn, read at each frame.
const watchLine = `
const seen = (window.__line = { texts: [], done: false });
const frame = () => {
  const text = document.querySelector(".welcome [role=progressbar]")?.textContent.trim();
  if (text && seen.texts.at(-1) !== text) seen.texts.push(text);
  if (document.querySelector(".workspace")) seen.done = true;
  else requestAnimationFrame(frame);
};
requestAnimationFrame(frame);
const handler = Object.getPrototypeOf(window.webkit.messageHandlers.ipc);
const post = handler.postMessage;
handler.postMessage = function (message) {
  const answer = post.call(this, message);
  if (message?.cmd !== "choose") return answer;
  return answer.then((value) => new Promise((done) => setTimeout(() => done(value), arguments[0])));
};`;

const apps = [];
after(async () => {
  for (const app of apps) await app.quit();
});

for (const [lang, line] of [
  ["ru_RU", /^Открываю дневник… (\d{1,3}) %$/],
  ["en_US", /^Opening journal… (\d{1,3})%$/],
]) {
  test(`a slow opening shows its progress until the journal is there (${lang})`, async () => {
    const home = makeHome(`opening-${lang}`);
    const journal = path.join(home.journals, "journal");
    // Remembered, but not there at start: the welcome screen offers to try again.
    fs.mkdirSync(home.dataFolder, { recursive: true });
    fs.writeFileSync(path.join(home.dataFolder, "journal.json"), JSON.stringify(journal));
    const app = await launch(home, { env: { LANG: `${lang}.UTF-8`, LANGUAGE: lang.slice(0, 2) } });
    apps.push(app);
    const s = app.session;
    await s.waitFor("the missing folder", "return !!document.querySelector('.welcome [role=alert] button')");
    prepareJournal(journal, {
      "Заметки/Первая.md": entryText({ uid: uid(), title: "Первая" }, "текст"),
      "Дела/Дело.md": entryText({ uid: uid(), title: "Дело" }),
    });
    await s.execute(watchLine.replace("arguments[0]", String(lateMs)));
    await s.click(".welcome [role=alert] button");

    await s.waitFor("the progress line", "return !!document.querySelector('.welcome [role=progressbar]')");
    await s.screenshot(`opening-progress-${lang}`);
    assert.equal(
      await s.execute("return document.querySelectorAll('.welcome button:not([disabled])').length"),
      1,
      "only the settings stay to be pressed while it opens",
    );
    await s.waitFor("the journal", "return window.__line.done", 20000);
    const { texts } = await s.execute("return window.__line");
    assert.ok(texts.length > 0, "the line was seen");
    for (const text of texts) assert.match(text, line);
    const percents = texts.map((text) => Number(line.exec(text)[1]));
    assert.equal(percents[0], 0, "nothing of the answer is in while the host reads");
    assert.deepEqual(
      percents,
      [...percents].sort((a, b) => a - b),
      "the line only goes forward",
    );
    assert.equal(await s.execute("return !!document.querySelector('[role=progressbar]')"), false, "the line is gone");
    assert.match(await s.execute("return document.querySelector('.workspace').innerText"), /Первая|Дело/);
  });
}
