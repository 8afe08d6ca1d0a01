// Two Syncthing daemons on this machine keep two copies of a journal in step, as two computers
// do: what reaches the other side, what a change made on both sides while they were apart
// becomes, and what happens to the hidden temporary files of the program's saves.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { entryText, fileOnDisk, read, uid, until } from "./lib/journal.mjs";
import { startPair } from "./lib/syncthing.mjs";

let pair;
let root;
let A;
let B;

const letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// The name the program gives a save's temporary file, which sync tools take for one of their own.
const tmpName = () =>
  "~syncthing~lumeth-" +
  Array.from({ length: 6 }, () => letters[Math.floor(Math.random() * letters.length)]).join("") +
  ".tmp";
const isTemp = (name) => /^~syncthing~lumeth-[A-Za-z0-9]{6}\.tmp$/.test(name);

// A save as the program makes it: a hidden file beside the entry, flushed, renamed over it.
function save(file, text) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  const temp = path.join(path.dirname(file), tmpName());
  const fd = fs.openSync(temp, "w");
  try {
    fs.writeSync(fd, text);
    fs.fsyncSync(fd);
  } finally {
    fs.closeSync(fd);
  }
  fs.renameSync(temp, file);
}

const listing = (dir) => (fs.existsSync(dir) ? fs.readdirSync(dir).sort() : []);

before(async () => {
  root = fs.mkdtempSync(path.join(os.tmpdir(), "lumeth-e2e-sync-journals-"));
  A = path.join(root, "A");
  B = path.join(root, "B");
  pair = await startPair({ a: A, b: B });
});

after(async () => {
  await pair?.stop();
  if (root) fs.rmSync(root, { recursive: true, force: true });
});

test("an entry saved on one side reaches the other, both ways", async (t) => {
  const rel = "Дни/2026-03-01.md";
  const first = entryText({ uid: uid(), title: "2026-03-01" }, "Утро в A");
  let start = Date.now();
  save(path.join(A, rel), first);
  await fileOnDisk(B, rel, (text) => text === first);
  t.diagnostic(`A to B: ${Date.now() - start} ms`);
  await pair.settled();

  const second = first.replace("Утро в A", "Вечер в B");
  start = Date.now();
  save(path.join(B, rel), second);
  await fileOnDisk(A, rel, (text) => text === second);
  t.diagnostic(`B to A, over the same entry: ${Date.now() - start} ms`);
  await pair.settled();
});

test("a change made on both sides while apart keeps both texts, the older in a conflict copy", async (t) => {
  const { a, b } = pair;
  const rel = "Дни/2026-03-02.md";
  const fields = { uid: uid(), title: "2026-03-02" };
  save(path.join(A, rel), entryText(fields, "Общее начало"));
  await fileOnDisk(B, rel, (text) => text.endsWith("Общее начало"));
  await pair.settled();

  await a.pause(b);
  const fromA = entryText(fields, "Правка в A");
  const fromB = entryText(fields, "Правка в B");
  save(path.join(A, rel), fromA);
  save(path.join(B, rel), fromB);
  // The newer change wins: B's is made the newer one so the outcome does not hang on the clock.
  const now = Date.now() / 1000;
  fs.utimesSync(path.join(A, rel), now - 60, now - 60);
  fs.utimesSync(path.join(B, rel), now, now);
  await Promise.all([a.scan(), b.scan()]);

  const stem = "2026-03-02.sync-conflict-";
  const copies = (dir) => listing(path.join(dir, "Дни")).filter((name) => name.startsWith(stem));
  const since = new Date(Math.floor(Date.now() / 1000) * 1000);
  await a.resume(b);
  const first = await until("a conflict copy on either side", () => {
    const seen = [copies(A).length && "A", copies(B).length && "B"].filter(Boolean);
    return seen.length && seen;
  });
  await pair.settled();

  assert.equal(read(path.join(A, rel)), fromB);
  assert.equal(read(path.join(B, rel)), fromB);
  assert.deepEqual(copies(A), copies(B), "the conflict copy travels to the other side like any file");
  assert.equal(copies(A).length, 1);
  const [copy] = copies(A);
  const name = /^2026-03-02\.sync-conflict-(\d{4})(\d\d)(\d\d)-(\d\d)(\d\d)(\d\d)-([A-Z2-7]{7})\.md$/.exec(copy);
  assert.ok(name, `${copy} is named <stem>.sync-conflict-<yyyymmdd>-<hhmmss>-<device>.md`);
  // The name carries the device whose change won and was pulled, not the one whose text it keeps.
  assert.equal(name[7], b.shortId);
  const [year, month, day, hour, minute, second] = name.slice(1, 7).map(Number);
  const made = new Date(year, month - 1, day, hour, minute, second);
  assert.ok(made >= since && made <= new Date(), `${copy} is named for the local time it was made`);
  assert.equal(read(path.join(A, "Дни", copy)), fromA);
  t.diagnostic(`conflict copy ${copy}, first seen in ${first.join(" and ")}`);
});

test("quick saves leave no temporary file on the other side", async () => {
  const rel = "Дни/2026-03-03.md";
  const fields = { uid: uid(), title: "2026-03-03" };
  let last = "";
  for (let i = 0; i < 50; i++) {
    last = entryText(fields, `Правка ${i}`);
    save(path.join(A, rel), last);
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
  await fileOnDisk(B, rel, (text) => text === last);
  await pair.settled();
  assert.deepEqual(
    listing(path.join(B, "Дни")).filter(isTemp),
    [],
    "a temporary file, renamed away, is gone from the other side too",
  );
});

test("a temporary file left behind by a killed save stays on its own computer", async () => {
  const name = tmpName();
  const text = entryText({ uid: uid(), title: "2026-03-04" }, "Недописано");
  fs.mkdirSync(path.join(A, "Дни"), { recursive: true });
  fs.writeFileSync(path.join(A, "Дни", name), text);
  // A file written after it arrives on the other side once everything before it was looked at.
  const marker = entryText({ uid: uid(), title: "2026-03-05" }, "Метка");
  save(path.join(A, "Дни/2026-03-05.md"), marker);
  await fileOnDisk(B, "Дни/2026-03-05.md", (found) => found === marker);
  await pair.settled();
  assert.equal(fs.existsSync(path.join(B, "Дни", name)), false);
  assert.equal(fs.existsSync(path.join(A, "Дни", name)), true);
});

test("the history of an entry travels with it", async () => {
  const id = uid();
  const entry = `Заметки/${id}.md`;
  const kept = `История/${id}/2026-03-05T10-00-00.md`;
  const older = entryText({ uid: id, title: "Заметка" }, "Первый текст");
  const newer = entryText({ uid: id, title: "Заметка" }, "Второй текст");
  save(path.join(A, kept), older);
  save(path.join(A, entry), newer);
  await pair.settled();
  assert.equal(read(path.join(B, kept)), older);
  assert.equal(read(path.join(B, entry)), newer);
  assert.deepEqual(listing(path.join(B, "История", id)), listing(path.join(A, "История", id)));
});
