// A journal other programs and other computers share: files the host refuses are listed, never
// fatal, and a sync tool's conflict copy is one entry with a choice, its text kept at once.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { byText, controls } from "./lib/controls.mjs";
import { launch, makeHome, quitAndRemove } from "./lib/app.mjs";
import { entryText, fileOnDisk, read, uid } from "./lib/journal.mjs";
import { openJournal } from "./lib/start.mjs";

let app;
let home;
let root;

const s = () => app.session;
const { click, dialogClosed, showPage, mainText } = controls(s);
const asRoot = process.getuid?.() === 0;

const noteUid = uid();
const planUid = uid();
const copyName = "План.sync-conflict-20270103-012321-TMPJSSE.md";
const planText = entryText({ title: "План", uid: planUid }, "мой план");
const copyText = entryText({ title: "План", uid: planUid }, "план с ноутбука");

// Each odd file, and the reason the folder page gives for it.
const odd = [
  ["Заметки/Встреча: итоги.md", entryText({ title: "Встреча", uid: uid() }), "недопустимое имя"],
  ["Дела/nul.md", entryText({ title: "nul", uid: uid() }), "недопустимое имя"],
  ["Заметки/latin1.md", Buffer.from('---\nlumethday: 1\ntitle: "caf\xe9"\n---\n', "latin1"), "не UTF-8"],
  ["Заметки/огромная.md", null, "больше 64 МБ"],
  // Root reads any file whatever its mode, so the row means something only for another user.
  ...(asRoot ? [] : [["Заметки/закрытая.md", entryText({ title: "закрытая", uid: uid() }), "нет доступа"]]),
];

before(async () => {
  home = makeHome("shared");
  root = path.join(home.journals, "journal");
  for (const folder of ["Заметки", "Дела"]) fs.mkdirSync(path.join(root, folder), { recursive: true });
  fs.writeFileSync(path.join(root, "Заметки/Обычная.md"), entryText({ title: "Обычная", uid: noteUid }, "текст"));
  fs.writeFileSync(path.join(root, "Заметки/План.md"), planText);
  for (const [file, text] of odd) {
    if (text === null) {
      fs.writeFileSync(path.join(root, file), "");
      fs.truncateSync(path.join(root, file), 64 * 1024 * 1024 + 1);
    } else fs.writeFileSync(path.join(root, file), text);
  }
  // A name that is not UTF-8.
  fs.writeFileSync(
    Buffer.concat([Buffer.from(path.join(root, "Заметки") + "/"), Buffer.from([0xff, 0x2e, 0x6d, 0x64])]),
    "x",
  );
  if (!asRoot) fs.chmodSync(path.join(root, "Заметки/закрытая.md"), 0);
  app = await launch(home);
  await openJournal(app, root);
});

after(() => quitAndRemove(app, home));

test("files the host refuses are listed with why, and the journal opens with everything else", async () => {
  await s().waitFor(
    "the skipped notice",
    "return document.body.innerText.includes(arguments[0])",
    20000,
    "Не удалось прочитать часть записей. Проверьте «Моя папка».",
  );
  await dialogClosed();
  await click("//aside//button[normalize-space(.)='Моя папка']");
  await s().waitFor("the folder page", "return document.querySelector('main h1')?.textContent === 'Моя папка'");
  const text = await mainText();
  // Обычная and План; the copy is no entry of its own.
  assert.match(text, new RegExp(`2 Markdown · Пропущено ${odd.length + 1}`));
  for (const [file, , reason] of odd) assert.ok(text.includes(`${file} · ${reason}`), `${file} · ${reason} in ${text}`);
  assert.ok(text.includes("Заметки/\ufffd.md · не UTF-8"), text);
  await s().screenshot("shared-folder-page");
  // Nothing was renamed, removed or written.
  for (const [file] of odd) assert.ok(fs.existsSync(path.join(root, file)), file);
});

test("an outside change batch with a refused file still brings the other edits", async () => {
  fs.writeFileSync(
    path.join(root, "Заметки/Обычная.md"),
    entryText({ title: "Обычная", uid: noteUid }, "правка снаружи"),
  );
  fs.writeFileSync(path.join(root, "Заметки/Ещё: одна.md"), entryText({ title: "Ещё", uid: uid() }));
  await s().waitFor("the folder page to list the new refused file", async () =>
    (await mainText()).includes("Заметки/Ещё: одна.md · недопустимое имя"),
  );
  await showPage("Заметки");
  await s().waitFor("the outside edit", async () => (await mainText()).includes("правка снаружи"));
});

test("a sync tool's conflict copy is one entry with a mark, kept in history at once, settled from its editor", async () => {
  // The sync tool brings the other computer's text while the window is open.
  fs.writeFileSync(path.join(root, "Заметки", copyName), copyText);
  await s().waitFor(
    "the copy's notice",
    "return document.body.innerText.includes(arguments[0])",
    20000,
    "«План» изменена на двух компьютерах",
  );
  const history = path.join(root, "История", planUid);
  const versions = () =>
    fs.existsSync(history) ? fs.readdirSync(history).map((name) => read(path.join(history, name))) : [];
  await s().waitFor("the copy's text in the history", () => versions().includes(copyText));
  await showPage("Заметки");
  const rows = await s().execute(
    "return [...document.querySelectorAll('main .taskname')].map((row) => row.innerText.split('\\n')[0])",
  );
  assert.deepEqual(
    rows.filter((title) => title === "План"),
    ["План"],
  );
  assert.equal(
    await s().execute(
      "return document.querySelectorAll('main .copymark[title=\"Есть версия с другого компьютера\"]').length",
    ),
    1,
  );
  await s().screenshot("shared-copy-mark");
  await click("//main//button[.//span[starts-with(normalize-space(.), 'План')]]");
  await s().waitFor(
    "the copy's box",
    "return document.querySelector('dialog[open] .conflict h2')?.textContent === 'Версия с другого компьютера'",
  );
  assert.equal(
    await s().execute("return document.querySelector('dialog .conflict textarea').value"),
    "план с ноутбука",
  );
  await s().screenshot("shared-copy-box");
  await click(byText("Взять другую"));
  await s().waitFor(
    "the editor on the copy's text",
    "return document.querySelector('dialog[open] .sheet textarea')?.value === 'план с ноутбука'",
  );
  await fileOnDisk(root, "Заметки/План.md", (text) => text.endsWith("---\nплан с ноутбука"));
  assert.equal(fs.existsSync(path.join(root, "Заметки", copyName)), false);
  assert.ok(versions().includes(planText), "the text the file held is in the history");
  await s().waitFor("the mark to go", "return !document.querySelector('.copymark')");
});
