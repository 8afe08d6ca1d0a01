// Capture and the Inbox in the real window: Ctrl+N from another page, the processing box's
// "В заметки" and "Сегодня", and the right-hand column's group, checked against the files.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { byText, controls } from "./lib/controls.mjs";
import { chord, CTRL } from "./lib/keys.mjs";
import { dayFrom, entryFiles, entryText, field, fileOnDisk, uid } from "./lib/journal.mjs";
import { startWithJournal } from "./lib/start.mjs";

let app;
let root;
const s = () => app.session;
const { click, type, dialogClosed, mainText, railText, setTheme } = controls(s);
const today = dayFrom(0);

const article = { uid: uid(), title: "Прочитать статью", created: dayFrom(-30) };
const bank = { uid: uid(), title: "Позвонить в банк", created: dayFrom(-2) };

before(async () => {
  ({ app, root } = await startWithJournal("inbox", {
    "Сезоны/Начало.md": entryText({ uid: uid(), title: "Начало сезонов", created: today, date: dayFrom(-60) }),
    [`Дела/${article.uid}.md`]: entryText(article, "https://example.org/статья\n"),
    [`Дела/${bank.uid}.md`]: entryText(bank),
  }));
});

after(() => app?.quit());

test("Ctrl+N on the week page captures a thought as an Inbox item", async () => {
  await s().keys(chord(CTRL, "3"));
  await s().waitFor("the week page", "return document.querySelector('header b').textContent === 'Неделя'");
  await s().keys(chord(CTRL, "n"));
  await s().waitFor("the quick sheet", "return document.activeElement?.placeholder === 'Что пришло в голову?'");
  assert.equal(await s().execute("return document.querySelector('dialog button.primary').disabled"), true);
  await s().screenshot("inbox-quick");
  await type("//dialog//input", "  Купить хлеб  \uE007");
  await dialogClosed();
  const known = [`${article.uid}.md`, `${bank.uid}.md`];
  const [made] = await s().waitFor("the new task file", () => {
    const fresh = entryFiles(root, "Дела").filter((name) => !known.includes(name));
    return fresh.length && fresh;
  });
  const text = await fileOnDisk(root, `Дела/${made}`, Boolean);
  assert.equal(text, entryText({ created: today, title: "Купить хлеб", uid: made.replace(/\.md$/, "") }));
  assert.equal(await s().execute("return document.querySelector('header b').textContent"), "Неделя");
  await s().waitFor("the count in the column", async () => (await railText()).includes("Разобрать · 3"));
  assert.match(await railText(), /Входящие\n+Прочитать статью\nПозвонить в банк\nКупить хлеб\nРазобрать · 3/);
});

test("the processing box turns the oldest item into a note, then sends the next to today", async () => {
  await click("//aside//nav//button[contains(., 'Входящие')]");
  await s().waitFor("the Inbox page", async () => (await mainText()).includes("Что сделать с этой записью?"));
  assert.match(await mainText(), /Что сделать с этой записью\?\nПрочитать статью\n/);
  await s().screenshot("inbox-light");
  await setTheme("dark");
  await s().screenshot("inbox-dark");
  await setTheme("light");

  await click(`//main${byText("В заметки")}`);
  const [note] = await s().waitFor(
    "the note file",
    () => entryFiles(root, "Заметки").length && entryFiles(root, "Заметки"),
  );
  const noteText = await fileOnDisk(root, `Заметки/${note}`, Boolean);
  assert.equal(
    noteText,
    entryText(
      { created: today, title: "Прочитать статью", uid: note.replace(/\.md$/, "") },
      "https://example.org/статья\n",
    ),
  );
  await fileOnDisk(root, `Дела/${article.uid}.md`, (text) => field(text, "archived") === "yes");
  await s().waitFor("the next item in the box", async () =>
    /Что сделать с этой записью\?\nПозвонить в банк\n/.test(await mainText()),
  );
  assert.equal(await s().execute("return document.querySelector('.toast').innerText.includes('Отменить')"), false);

  await click(`//main//div[contains(@class,'box')]${byText("Сегодня")}`);
  const moved = await fileOnDisk(root, `Дела/${bank.uid}.md`, (text) => field(text, "date") === today);
  assert.equal(field(moved, "moves"), "");
  await s().waitFor("the last item in the box", async () =>
    /Что сделать с этой записью\?\nКупить хлеб\n/.test(await mainText()),
  );
  await s().waitFor("the column's count", async () => (await railText()).includes("Разобрать · 1"));

  await click("//header/button[@aria-label='Сегодня']");
  await s().waitFor("the item on today's plan", async () => (await mainText()).includes("Позвонить в банк"));
});
