// Outside changes to an open journal reach the page as host:journal-change events.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { launch, makeHome, queueChoices } from "./lib/app.mjs";

let app;
let home;
let root;
let token;

const entry = (uid, body) => `---\nlumethday: 1\nuid: "${uid}"\n---\n${body}`;
const DAY = "0F8D5C3A-1B2C-4D5E-8F90-A1B2C3D4E5F6";

before(async () => {
  home = makeHome("watcher");
  root = path.join(home.journals, "journal");
  fs.mkdirSync(path.join(root, "Дни"), { recursive: true });
  fs.writeFileSync(path.join(root, "Дни/2026-12-18.md"), entry(DAY, "Утро"));
  app = await launch(home);
  queueChoices(home, root);
  token = (await app.session.invoke("choose", { mode: "open" })).ok.token;
  await app.session.execute(`
    window.seen = [];
    window.addEventListener("host:journal-change", (e) => window.seen.push(e.detail));`);
});

after(async () => {
  await app?.quit();
});

// Runs a change, then touches a marker file and collects every event up to the marker's,
// so "no event" is checked without waiting on a clock.
async function eventsOf(change) {
  await app.session.execute("window.seen = []");
  await change();
  const marker = `Дни/marker-${Date.now()}.md`;
  fs.writeFileSync(path.join(root, marker), entry("67E55044-10B1-426F-9247-BB680E5FE0C8", "m"));
  const seen = await app.session.waitFor(
    "the marker event",
    "return window.seen.some((e) => e[1].includes(arguments[0])) && window.seen",
    20000,
    marker,
  );
  fs.rmSync(path.join(root, marker));
  await app.session.waitFor(
    "the marker's removal",
    "return window.seen.filter((e) => e[1].includes(arguments[0])).length >= 2",
    20000,
    marker,
  );
  const before = [];
  for (const event of seen) {
    assert.equal(event[0], token);
    if (event[1].includes(marker)) break;
    before.push(event[1]);
  }
  return before;
}

test("an outside edit of a day file reports its path", async () => {
  const events = await eventsOf(() => fs.appendFileSync(path.join(root, "Дни/2026-12-18.md"), "\nВечер"));
  assert.ok(events.length > 0);
  for (const paths of events) assert.deepEqual([...new Set(paths)], ["Дни/2026-12-18.md"]);
});

test("deleting an entry reports its path and changed then answers nothing for it", async () => {
  fs.writeFileSync(path.join(root, "Дни/2026-12-17.md"), entry(DAY, "x"));
  const events = await eventsOf(() => fs.rmSync(path.join(root, "Дни/2026-12-17.md")));
  assert.ok(events.flat().includes("Дни/2026-12-17.md"));
  assert.deepEqual(await app.session.invoke("changed", { token, paths: ["Дни/2026-12-17.md"] }), { ok: [] });
});

test("creating an entry folder and moving a file in from outside ask for a full reload", async () => {
  const created = await eventsOf(() => fs.mkdirSync(path.join(root, "Заметки")));
  assert.ok(created.some((paths) => paths.length === 0));
  const outside = path.join(home.dir, "outside.md");
  fs.writeFileSync(outside, entry("5B1C2D3E-4F50-4617-8899-AABBCCDDEEFF", "пришло"));
  const moved = await eventsOf(() => fs.renameSync(outside, path.join(root, "Заметки/outside.md")));
  assert.ok(moved.some((paths) => paths.length === 0));
});

test("the program's own write reports the entry, never its temporary or version files", async () => {
  const file = (await app.session.invoke("load", { token, paths: [] })).ok.find((f) => f.path === "Дни/2026-12-18.md");
  const events = await eventsOf(async () => {
    const stored = await app.session.invoke("write", {
      token,
      files: [{ path: file.path, text: entry(DAY, "Новый текст"), hash: file.hash }],
    });
    assert.ok(stored.ok, stored.err);
  });
  const paths = events.flat();
  assert.ok(paths.includes("Дни/2026-12-18.md"));
  assert.ok(
    paths.every((p) => p === "Дни/2026-12-18.md"),
    paths.join(", "),
  );
  assert.equal(fs.readdirSync(path.join(root, "История")).length, 1);
});

test("changes to attachments and other files report nothing", async () => {
  const events = await eventsOf(() => {
    fs.mkdirSync(path.join(root, "Вложения"), { recursive: true });
    fs.writeFileSync(path.join(root, "Вложения/photo.png"), "png");
    fs.writeFileSync(path.join(root, "Дни/notes.txt"), "txt");
  });
  assert.deepEqual(events, []);
});
