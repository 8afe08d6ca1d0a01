// The soak's steps: what a user does in the window, and what another program does to the
// journal's files meanwhile. Each step waits for its own outcome on disk or on screen and
// throws, naming what it waited for, when that never comes.
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { dayFrom, entryText } from "../../e2e/lib/journal.mjs";
import { chord, CTRL, ESCAPE } from "../../e2e/lib/keys.mjs";
import { byText, click, element, listAllPages, noteRow, type } from "../window/ui.mjs";
import { poll } from "../window/wait.mjs";
import { bodyOf, diskFiles, fieldOf, notePaths } from "./disk.mjs";

const today = dayFrom(0);
const ENTER = "\uE007";
const conflictMessage = "Файл изменён или перемещён вне Lumeth Day. Оригинал не перезаписан.";
// The notes stay between these counts, so that the notes page shows all of them at once.
const fewestNotes = 25;
const mostNotes = 55;

const editorOpen = "return !!document.querySelector('dialog[open] .form')";
const dialogClosed = (s) =>
  poll("the dialog to close", () => s.execute("return !document.querySelector('dialog[open]')"));
const taskRow = (title, label) =>
  `//main//div[contains(@class,'task') and .//button[contains(@class,'taskname') and starts-with(normalize-space(.), ${JSON.stringify(title)})]]//button[@aria-label=${JSON.stringify(label)}]`;

/** Shows a page of the sidebar, listing the further pages first where needed. */
export async function show(s, label) {
  await listAllPages(s);
  // The Inbox's button carries its count after the label.
  const name = JSON.stringify(label);
  await click(s, `//aside//button[normalize-space(.)=${name} or normalize-space(text())=${name}]`);
  await poll(`the page ${label}`, () =>
    s.execute("return document.querySelector('header b')?.textContent === arguments[0]", label),
  );
}

/** The step's shared state: the session, the journal, the random source and a counter for names. */
export function soakContext(app, root, random) {
  let counter = 0;
  return {
    s: () => app.session,
    root,
    random,
    pick: (list) => list[random(list.length)],
    next: () => String(++counter).padStart(5, "0"),
    files: () => diskFiles(root),
  };
}

async function onDisk(ctx, what, test) {
  return poll(what, () => Object.entries(ctx.files()).find(([file, text]) => test(file, text)), 20000, 50);
}

const noteText = (uid, title, body) => entryText({ uid, title, created: today }, body);

// Clicks a control in the middle of the window, clear of the notice at its foot.
async function clickCentred(s, xpath) {
  await element(s, xpath);
  await s.execute(
    "document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.scrollIntoView({ block: 'center' })",
    xpath,
  );
  await click(s, xpath);
}

async function openNote(ctx) {
  const file = ctx.pick(notePaths(ctx.files()));
  const title = fieldOf(fs.readFileSync(path.join(ctx.root, file), "utf8"), "title");
  await show(ctx.s(), "Заметки");
  await clickCentred(ctx.s(), noteRow(title));
  await poll("the editor", () => ctx.s().execute(editorOpen));
  return file;
}

async function saveInEditor(ctx) {
  const file = await openNote(ctx);
  const mark = `правка ${ctx.next()}`;
  await type(ctx.s(), "//dialog//textarea", `${mark} — написано в окне`);
  await click(ctx.s(), byText("Сохранить"));
  await dialogClosed(ctx.s());
  await onDisk(ctx, `${file} to hold the saved text`, (f, text) => f === file && bodyOf(text).startsWith(mark));
}

async function newNote(ctx) {
  const title = `Заметка №${ctx.next()}`;
  await show(ctx.s(), "Заметки");
  await click(ctx.s(), byText("Новая заметка"));
  await type(ctx.s(), "//dialog//input[@placeholder='Название']", title);
  await type(ctx.s(), "//dialog//textarea", "новая заметка из окна");
  await click(ctx.s(), byText("Сохранить"));
  await dialogClosed(ctx.s());
  await onDisk(ctx, `the note ${title}`, (f, text) => f.startsWith("Заметки/") && fieldOf(text, "title") === title);
}

const todayTasks = (ctx) =>
  Object.entries(ctx.files()).filter(
    ([file, text]) => file.startsWith("Дела/") && fieldOf(text, "date") === today && !fieldOf(text, "archived"),
  );

// A task of today done and the notice's undo, with a task added first when few are left to do.
async function undoDone(ctx) {
  await show(ctx.s(), "Сегодня");
  let open = todayTasks(ctx).filter(([, text]) => !fieldOf(text, "done"));
  if (open.length < 2 && todayTasks(ctx).length < 6) {
    const title = `Дело №${ctx.next()}`;
    await type(ctx.s(), "//main//div[contains(@class,'form') and contains(@class,'inline')]//input", title + ENTER);
    await onDisk(ctx, `the task ${title}`, (f, text) => f.startsWith("Дела/") && fieldOf(text, "title") === title);
    open = todayTasks(ctx).filter(([, text]) => !fieldOf(text, "done"));
  }
  if (!open.length) return;
  const [file, text] = ctx.pick(open);
  const title = fieldOf(text, "title");
  await clickCentred(ctx.s(), taskRow(title, "Завершить дело"));
  await onDisk(ctx, `${title} done`, (f, t) => f === file && fieldOf(t, "done") === "yes");
  await click(ctx.s(), "//*[contains(@class,'toast')]//button[normalize-space(.)='Отменить']");
  await onDisk(ctx, `${title} not done again`, (f, t) => f === file && t === text);
}

const pages = ["Сегодня", "Входящие", "Неделя", "Заметки", "Проекты", "Сезон", "Год", "Ревью", "Архив"];

async function navigate(ctx) {
  await show(ctx.s(), ctx.pick(pages));
}

// Finds a note by its title and opens it: the editor must show the text on disk.
async function search(ctx) {
  const file = ctx.pick(notePaths(ctx.files()));
  const text = fs.readFileSync(path.join(ctx.root, file), "utf8");
  const title = fieldOf(text, "title");
  await ctx.s().keys(chord(CTRL, "k"));
  await type(ctx.s(), "//dialog//input[@placeholder='Поиск по папке']", title);
  await click(
    ctx.s(),
    `//dialog//*[contains(@class,'taskname') and starts-with(normalize-space(.), ${JSON.stringify(title)})]`,
  );
  await poll("the editor", () => ctx.s().execute(editorOpen));
  const shown = await ctx
    .s()
    .execute(
      "return [document.querySelector('dialog input[placeholder=\"Название\"]').value, document.querySelector('dialog textarea').value]",
    );
  await click(ctx.s(), byText("Отмена"));
  await dialogClosed(ctx.s());
  if (shown[0] !== title || shown[1] !== bodyOf(text)) return `the editor showed ${file} with another text`;
}

async function capture(ctx) {
  const title = `Мысль №${ctx.next()}`;
  await ctx.s().keys(chord(CTRL, "n"));
  await poll("the quick sheet", () =>
    ctx.s().execute("return document.activeElement?.placeholder === 'Что пришло в голову?'"),
  );
  await type(ctx.s(), "//dialog//input", title + ENTER);
  await dialogClosed(ctx.s());
  await onDisk(ctx, `the Inbox item ${title}`, (f, text) => f.startsWith("Дела/") && fieldOf(text, "title") === title);
}

// Another program changes the note while its editor is open: the save must refuse.
async function conflict(ctx) {
  const file = await openNote(ctx);
  const outside = rewrite(ctx, file);
  await type(ctx.s(), "//dialog//textarea", "правка, которая не должна пройти");
  await click(ctx.s(), byText("Сохранить"));
  await poll("the conflict message", () =>
    ctx
      .s()
      .execute(
        "return document.querySelector('dialog[open] [role=alert]')?.textContent === arguments[0]",
        conflictMessage,
      ),
  );
  await click(ctx.s(), byText("Отмена"));
  await dialogClosed(ctx.s());
  if (fs.readFileSync(path.join(ctx.root, file), "utf8") !== outside)
    return `${file}: the outside change was overwritten`;
}

// A new title and body, written in place or, as many editors do, beside it and moved over it.
function rewrite(ctx, file) {
  const full = path.join(ctx.root, file);
  const uid = fieldOf(fs.readFileSync(full, "utf8"), "uid");
  const text = noteText(uid, `Заметка №${ctx.next()}`, `правка снаружи ${ctx.next()}\nдругой программой`);
  if (ctx.random(2)) {
    fs.writeFileSync(full, text);
  } else {
    fs.writeFileSync(`${full}.swp`, text);
    fs.renameSync(`${full}.swp`, full);
  }
  return text;
}

function editOutside(ctx) {
  rewrite(ctx, ctx.pick(notePaths(ctx.files())));
}

function renameOutside(ctx) {
  const file = ctx.pick(notePaths(ctx.files()));
  fs.renameSync(path.join(ctx.root, file), path.join(ctx.root, "Заметки", `Переименовано №${ctx.next()}.md`));
}

// A note goes while enough are left, and so does an old Inbox item once several have come.
function deleteOutside(ctx) {
  const files = ctx.files();
  const captured = Object.keys(files).filter((file) => fieldOf(files[file], "title").startsWith("Мысль №"));
  const notes = notePaths(files);
  if (captured.length > 5) fs.rmSync(path.join(ctx.root, ctx.pick(captured)));
  if (notes.length > fewestNotes) fs.rmSync(path.join(ctx.root, ctx.pick(notes)));
}

function createOutside(ctx) {
  if (notePaths(ctx.files()).length >= mostNotes) return;
  const uid = crypto.randomUUID().toUpperCase();
  const text = noteText(uid, `Заметка №${ctx.next()}`, `пришла снаружи ${ctx.next()}`);
  fs.writeFileSync(path.join(ctx.root, "Заметки", `${uid}.md`), text);
}

// The whole journal read again, as the window's focus does: the host answers the difference.
async function reload(ctx) {
  await ctx.s().keys(chord(CTRL, "r"));
}

/** Every step with its weight; a step answers a mismatch it saw itself, or nothing. */
export const steps = [
  { name: "save in the editor", weight: 12, run: saveInEditor },
  {
    name: "new note",
    weight: 4,
    run: (ctx) => (notePaths(ctx.files()).length < mostNotes ? newNote(ctx) : navigate(ctx)),
  },
  { name: "done and undo", weight: 10, run: undoDone },
  { name: "navigation", weight: 12, run: navigate },
  { name: "search", weight: 8, run: search },
  { name: "reload with Ctrl+R", weight: 3, run: reload },
  { name: "quick capture", weight: 6, run: capture },
  { name: "save refused after an outside edit", weight: 4, run: conflict },
  { name: "outside edit", weight: 14, run: editOutside },
  { name: "outside rename", weight: 8, run: renameOutside },
  { name: "outside delete", weight: 9, run: deleteOutside },
  { name: "outside new note", weight: 7, run: createOutside },
];

/** Gives the window back its plain state after a step that failed half way. */
export async function recover(ctx) {
  for (let i = 0; i < 3; i++) {
    if (await ctx.s().execute("return !document.querySelector('dialog[open]')")) return;
    await ctx.s().keys(chord(ESCAPE));
  }
}

/** Starts today from the morning form, so that the Today page has its plan and its add field. */
export async function startDay(ctx) {
  await show(ctx.s(), "Сегодня");
  await type(ctx.s(), "//main//input[@placeholder='Например, спокойно поужинать с семьёй']", "Спокойный день");
  await type(ctx.s(), "//main//input[@placeholder='Например, отправить макет до обеда']", `Дело №${ctx.next()}`);
  await click(ctx.s(), byText("Начать день"));
  await onDisk(ctx, "today's entry", (file) => file === `Дни/${today}.md`);
  await element(ctx.s(), "//main//div[contains(@class,'form') and contains(@class,'inline')]//input");
}

/** Gives every generated note a title no other entry has and today's date, so it heads the notes page. */
export function prepareNotes(root) {
  const folder = path.join(root, "Заметки");
  fs.readdirSync(folder).forEach((name, i) => {
    const text = fs.readFileSync(path.join(folder, name), "utf8");
    const title = `Заметка №${String(90000 + i)}`;
    fs.writeFileSync(path.join(folder, name), noteText(fieldOf(text, "uid"), title, bodyOf(text)));
  });
}
