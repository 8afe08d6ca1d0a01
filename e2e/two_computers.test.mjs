// Two computers that keep one journal in step with Syncthing, on one machine: two daemons on
// loopback, and two windows of the program, each with its own data folder, session bus and
// display. After every step both folders and both windows are checked, and no text is lost.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { byText, controls } from "./lib/controls.mjs";
import { launch, makeHome } from "./lib/app.mjs";
import { entryText, read, uid, until } from "./lib/journal.mjs";
import { openJournal } from "./lib/start.mjs";
import { startPair } from "./lib/syncthing.mjs";

let pair;
let place;
const computers = {};

const noteUid = uid();
const note = `Заметки/${noteUid}.md`;

/** One computer: its journal folder, its window and the controls bound to it. */
function computer(name) {
  const side = { name, folder: path.join(place, name), home: makeHome(`two-${name}`), app: null };
  side.s = () => side.app.session;
  Object.assign(side, controls(side.s));
  return side;
}

/** Every text the journal folder holds for the note: the file, its copies and its history. */
function textsOf(side) {
  const texts = [];
  const notes = path.join(side.folder, "Заметки");
  for (const name of fs.existsSync(notes) ? fs.readdirSync(notes) : []) {
    if (name.startsWith(noteUid)) texts.push(read(path.join(notes, name)));
  }
  const history = path.join(side.folder, "История", noteUid);
  for (const name of fs.existsSync(history) ? fs.readdirSync(history) : []) texts.push(read(path.join(history, name)));
  return texts.join("\n");
}

const copiesIn = (side) =>
  (fs.existsSync(path.join(side.folder, "Заметки")) ? fs.readdirSync(path.join(side.folder, "Заметки")) : []).filter(
    (name) => name.startsWith(`${noteUid}.sync-conflict-`),
  );

const showNotes = (side) => side.showPage("Заметки");

/** The note rows of the window: each one's title, preview and whether it carries the copy mark. */
const noteRows = (side) =>
  side
    .s()
    .execute(
      "return [...document.querySelectorAll('main button.wide')].map((row) => [row.querySelector('.taskname').innerText.trim().replace(/\\n+/g, ' · '), !!row.querySelector('.copymark')])",
    );

async function rowsShow(side, what, test) {
  await side
    .s()
    .waitFor(`${side.name} to show ${what}`, async () => test(await noteRows(side)), 30000)
    .catch(async (error) => {
      throw new Error(`${error.message}; it shows ${JSON.stringify(await noteRows(side))}`);
    });
}

async function editNote(side, title, body) {
  await showNotes(side);
  await side.click(`//main//button[.//span[starts-with(normalize-space(.), ${JSON.stringify(title)})]]`);
  await side.s().waitFor("the editor", "return !!document.querySelector('dialog[open] .form')");
}

async function saveBody(side, body) {
  await side.type("//dialog//div[@class='sheet']//textarea", body);
  await side.click(byText("Сохранить"));
  await side.dialogClosed();
}

before(async () => {
  place = fs.mkdtempSync(path.join(os.tmpdir(), "lumeth-e2e-two-"));
  computers.a = computer("A");
  computers.b = computer("B");
  const { a, b } = computers;
  fs.mkdirSync(path.join(a.folder, "Заметки"), { recursive: true });
  fs.writeFileSync(path.join(a.folder, note), entryText({ title: "Общая", uid: noteUid }, "начало"));
  pair = await startPair({ a: a.folder, b: b.folder, rescanIntervalS: 5 });
  await until("the note on B", () => read(path.join(b.folder, note)).endsWith("начало"), 30000);
  for (const side of [a, b]) {
    side.app = await launch(side.home);
    await openJournal(side.app, side.folder);
    await showNotes(side);
  }
});

after(async () => {
  for (const side of Object.values(computers)) {
    await side.app?.quit();
    fs.rmSync(side.home.dir, { recursive: true, force: true });
  }
  await pair?.stop();
  if (place) fs.rmSync(place, { recursive: true, force: true });
});

test("an entry written on one computer appears in the other's window", async (t) => {
  const { a, b } = computers;
  await editNote(a, "Общая");
  const start = Date.now();
  await saveBody(a, "с первого компьютера");
  await rowsShow(b, "the edit from A", (rows) => rows.some(([text]) => text === "Общая · с первого компьютера"));
  t.diagnostic(`A's save in B's window after ${Date.now() - start} ms`);
  await pair.settled();
  assert.equal(read(path.join(b.folder, note)), read(path.join(a.folder, note)));
});

test("an entry changed on both while apart is one entry with a mark on both, settled on one for both", async (t) => {
  const { a, b } = computers;
  await a.app.session; // both windows are on the notes page
  await pair.a.pause(pair.b);
  await editNote(a, "Общая");
  await saveBody(a, "правка на A");
  await editNote(b, "Общая");
  await saveBody(b, "правка на B");
  const start = Date.now();
  await pair.a.resume(pair.b);
  await until("a conflict copy on both computers", () => copiesIn(a).length === 1 && copiesIn(b).length === 1, 30000);
  t.diagnostic(`conflict copy ${copiesIn(a)[0]} on both after ${Date.now() - start} ms`);
  for (const side of [a, b]) {
    await rowsShow(side, "one note with the copy mark", (rows) => rows.length === 1 && rows[0][1]);
    // Each program kept the copy's text in the history as soon as it saw the copy.
    await until(`both texts in ${side.name}'s folder`, () =>
      ["правка на A", "правка на B"].every((body) => textsOf(side).includes(body)),
    );
  }
  await a.s().screenshot("two-computers-mark");

  // Settled on A by keeping the text the file holds; the copy goes on both.
  await editNote(a, "Общая");
  await a.s().waitFor("the copy's box", "return !!document.querySelector('dialog[open] .conflict')");
  await a.click(byText("Оставить мою"));
  await a.s().waitFor("the box to go", "return !document.querySelector('dialog[open] .conflict')");
  await a.click("//dialog//button[@aria-label='Закрыть']");
  await until("no copy on either computer", () => copiesIn(a).length === 0 && copiesIn(b).length === 0, 30000);
  for (const side of [a, b])
    await rowsShow(side, "the note without its mark", (rows) => rows.length === 1 && !rows[0][1]);
  await pair.settled();
  for (const side of [a, b]) {
    for (const body of ["правка на A", "правка на B"])
      assert.ok(textsOf(side).includes(body), `${body} in ${side.name}`);
  }
  assert.equal(read(path.join(a.folder, note)), read(path.join(b.folder, note)));
});

test("a burst of saves on one computer while the other saves loses nothing", async () => {
  const { a, b } = computers;
  const bodies = ["раз", "два", "три", "четыре", "пять"].map((word) => `быстро ${word}`);
  const burst = (async () => {
    for (const body of bodies) {
      await editNote(a, "Общая");
      await saveBody(a, body);
    }
  })();
  const other = (async () => {
    await showNotes(b);
    await b.click(byText("Новая заметка"));
    await b.type("//dialog//input[@placeholder='Название']", "С компьютера B");
    await saveBody(b, "своя заметка");
  })();
  await Promise.all([burst, other]);
  await pair.settled();
  for (const side of [a, b]) {
    await rowsShow(
      side,
      "both notes",
      (rows) =>
        rows.some(([text]) => text.startsWith("С компьютера B")) && rows.some(([text]) => text.startsWith("Общая")),
    );
    for (const body of bodies) assert.ok(textsOf(side).includes(body), `${body} in ${side.name}`);
  }
  assert.equal(read(path.join(a.folder, note)), read(path.join(b.folder, note)));
  assert.ok(read(path.join(a.folder, note)).endsWith("быстро пять"));
});
