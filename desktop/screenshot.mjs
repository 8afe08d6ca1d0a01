// Takes the README's picture of Today from the real window: a small journal written on disk,
// the program started on it under Xvfb, and the window's own screenshot saved beside this file.
// Usage: node desktop/screenshot.mjs   (after a build; writes desktop/screenshots/today.png)
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { launch, makeHome, queueChoices } from "../e2e/lib/app.mjs";
import { dayFrom, entryText, prepareJournal, uid } from "../e2e/lib/journal.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const today = dayFrom(0);
const task = (title, fields = {}) => [`Дела/${uid()}.md`, entryText({ title, uid: uid(), date: today, ...fields })];

const home = makeHome("screenshot");
const root = path.join(home.journals, "Дневник");
prepareJournal(root, {
  [`Дни/${today}.md`]: entryText({ title: today, uid: uid(), stop: "1080" }, "Спокойно поужинать с семьёй"),
  ...Object.fromEntries([
    task("Отправить макет до обеда", { main: "yes" }),
    task("Позвонить в банк", { main: "yes" }),
    task("Купить хлеб и яблоки"),
    task("Ответить Оле про выходные", { person: "Оля" }),
  ]),
  [`Дела/${uid()}.md`]: entryText({ title: "Записаться к стоматологу", uid: uid(), created: today }),
});
const app = await launch(home);
try {
  queueChoices(home, root);
  await app.session.click(".welcome button.link");
  await app.session.waitFor("Today", "return !!document.querySelector('.workspace main h1')");
  const shot = await app.session.screenshot("readme-today");
  fs.mkdirSync(path.join(here, "screenshots"), { recursive: true });
  fs.copyFileSync(shot, path.join(here, "screenshots", "today.png"));
  console.log(path.join(here, "screenshots", "today.png"));
} finally {
  await app.quit();
}
