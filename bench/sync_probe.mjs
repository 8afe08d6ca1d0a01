// What Syncthing does with a journal kept in step between two computers, here two daemons on
// this machine (e2e/lib/syncthing.mjs): how long a written entry takes to reach the other side,
// the names of the files Syncthing itself writes there while it pulls, whether an entry it
// replaces is missing there for a moment, whether the program's temporary save files
// (~syncthing~lumeth- + 6 letters or digits + .tmp, renamed into place a moment later) ever reach
// the other side, what happens to one a killed save leaves behind, beside one named as earlier
// versions named them (.tmp + 6 letters or digits), whether the history folders travel, and which
// side gets a conflict copy.
// Usage: node bench/sync_probe.mjs [RENAMES] [LEFT_MS]   (default 50 quick saves, and a left-over
// temporary file kept 5000 ms before it is looked for on the other side)
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { startPair } from "../e2e/lib/syncthing.mjs";

const renames = Number(process.argv[2] ?? 50);
const leftMs = Number(process.argv[3] ?? 5000);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
const noise = () => Array.from({ length: 6 }, () => letters[Math.floor(Math.random() * letters.length)]).join("");
const tmpName = () => `~syncthing~lumeth-${noise()}.tmp`;
const oldTmpName = () => `.tmp${noise()}`;
const isTemp = (name) => /^(~syncthing~lumeth-[A-Za-z0-9]{6}\.tmp|\.tmp[A-Za-z0-9]{6})$/.test(name);
const entry = (uid, body) => `---\nlumethday: 1\nuid: "${uid}"\n---\n${body}`;
const UID = "0F8D5C3A-1B2C-4D5E-8F90-A1B2C3D4E5F6";
const conflictCopy = /\.sync-conflict-(\d{8})-(\d{6})-([A-Z0-9]{7})\.md$/;

// The text, or null while the file is absent.
function readNow(file) {
  try {
    return fs.readFileSync(file, "utf8");
  } catch (error) {
    if (error.code === "ENOENT") return null;
    throw error;
  }
}

async function waitFor(test, timeout = 30000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    const value = test();
    if (value) return value;
    await sleep(5);
  }
  return null;
}

// A save as the program makes it: a hidden file beside the entry, flushed, then renamed over it.
function save(file, text) {
  const temp = path.join(path.dirname(file), tmpName());
  const fd = fs.openSync(temp, "w");
  fs.writeSync(fd, text);
  fs.fsyncSync(fd);
  fs.closeSync(fd);
  fs.renameSync(temp, file);
  return path.basename(temp);
}

// Every name that appears in a folder tree while the probe runs, as inotify reports it.
function watchNames(dir) {
  const names = new Set();
  const watcher = fs.watch(dir, { recursive: true }, (_, name) => name && names.add(String(name)));
  return { names, close: () => watcher.close() };
}

const stats = (values) => {
  const sorted = [...values].sort((x, y) => x - y);
  const at = (share) => sorted[Math.floor(share * (sorted.length - 1))];
  return `min ${sorted[0]} ms, median ${at(0.5)} ms, p90 ${at(0.9)} ms, max ${sorted.at(-1)} ms`;
};

const root = fs.mkdtempSync(path.join(os.tmpdir(), "lumeth-sync-probe-"));
const A = path.join(root, "A");
const B = path.join(root, "B");
let pair;
try {
  pair = await startPair({ a: A, b: B });
  const { a, b } = pair;
  console.log(`syncthing ${(await a.rest("GET", "/rest/system/version")).version}`);
  console.log(`in each folder before anything is written: ${fs.readdirSync(A).join(", ")}`);
  for (const folder of ["Дни", "История"]) fs.mkdirSync(path.join(A, folder));
  await pair.settled();

  // Propagation, each way, of a new entry and of a save over an existing one.
  const seenOnB = watchNames(B);
  const times = { new: [], save: [] };
  for (let i = 0; i < 10; i++) {
    const [from, to] = i % 2 ? [B, A] : [A, B];
    const rel = `Дни/2026-03-${String(i + 1).padStart(2, "0")}.md`;
    let start = Date.now();
    save(path.join(from, rel), entry(UID, `первая ${i}`));
    await waitFor(() => readNow(path.join(to, rel))?.includes("первая"));
    times.new.push(Date.now() - start);
    await pair.settled();
    start = Date.now();
    save(path.join(from, rel), entry(UID, `вторая ${i}`));
    await waitFor(() => readNow(path.join(to, rel))?.includes("вторая"));
    times.save.push(Date.now() - start);
    await pair.settled();
  }
  seenOnB.close();
  console.log(`a new entry reaches the other side in ${stats(times.new)}`);
  console.log(`a save over an entry reaches the other side in ${stats(times.save)}`);
  const own = [...seenOnB.names].filter((name) => /(^|\/)(\.syncthing\.|~syncthing~)/.test(name));
  console.log(`names Syncthing wrote while pulling into B: ${[...new Set(own)].slice(0, 4).join(", ") || "none seen"}`);

  // A pulled change replaces the entry by removing it, then renaming Syncthing's own temporary
  // file to its name: a reader that looks without pause can find no entry at all in between.
  const replaced = "Дни/2026-03-20.md";
  save(path.join(A, replaced), entry(UID, "замена"));
  await pair.settled();
  const pulls = 10;
  let missing = 0;
  for (let i = 0; i < pulls; i++) {
    save(path.join(A, replaced), entry(UID, `замена ${i}`));
    const end = Date.now() + 30000;
    let gone = false;
    for (;;) {
      const text = readNow(path.join(B, replaced));
      if (text === null) gone = true;
      else if (text.endsWith(`замена ${i}`) || Date.now() > end) break;
      await new Promise((resolve) => setImmediate(resolve));
    }
    if (gone) missing++;
    await pair.settled();
  }
  console.log(`a save pulled over an existing entry: ${missing} of ${pulls} times B had no such file for a moment`);

  // Quick saves: the temporary file lives for a few milliseconds.
  const file = "Дни/2026-04-01.md";
  const watchB = watchNames(path.join(B, "Дни"));
  const temps = [];
  for (let i = 0; i < renames; i++) {
    temps.push(save(path.join(A, file), entry(UID, `быстро ${i}`)));
    await sleep(i % 5 === 0 ? 300 : 20);
  }
  await pair.settled();
  watchB.close();
  const arrived = [...watchB.names].filter(isTemp);
  // A's index keeps a record, deleted or not, of every file a scan ever saw.
  const inIndex = (rel) =>
    a.rest("GET", `/rest/db/file?folder=${pair.folderId}&file=${encodeURIComponent(rel)}`).then(
      () => true,
      () => false,
    );
  if (!(await inIndex(file))) throw new Error(`${file} is missing from A's index: the look-up is wrong`);
  const indexed = [];
  for (const temp of temps) if (await inIndex(`Дни/${temp}`)) indexed.push(temp);
  const last = readNow(path.join(B, file))?.endsWith(`быстро ${renames - 1}`);
  console.log(
    `${renames} quick saves in A: ${arrived.length} temporary names appeared in B, ${indexed.length} were ever in A's index, ` +
      `B ends with the last text: ${last}`,
  );

  // A temporary file left in place, as a save killed before its rename leaves it, named as now and
  // as earlier versions named it.
  for (const left of [tmpName(), oldTmpName()]) {
    fs.writeFileSync(path.join(A, "Дни", left), entry(UID, "брошено"));
    const start = Date.now();
    const reached = await waitFor(() => fs.existsSync(path.join(B, "Дни", left)), leftMs);
    console.log(
      reached
        ? `a left-over ${left} in A appeared in B after ${Date.now() - start} ms`
        : `a left-over ${left} in A did not appear in B within ${leftMs} ms`,
    );
    fs.rmSync(path.join(A, "Дни", left));
    const gone = await waitFor(() => !fs.existsSync(path.join(B, "Дни", left)), 10000);
    console.log(
      `  removed in A, it ${gone ? "is not in B" : "stayed in B"}; ` +
        `A's index ${(await inIndex(`Дни/${left}`)) ? "keeps a" : "has no"} record of it`,
    );
    await pair.settled();
  }

  // A replaced text kept in the history folder.
  const kept = `История/${UID}/2026-04-01T10-00-00.md`;
  fs.mkdirSync(path.dirname(path.join(A, kept)), { recursive: true });
  save(path.join(A, kept), entry(UID, "старая"));
  const historyStart = Date.now();
  const history = await waitFor(() => fs.existsSync(path.join(B, kept)));
  console.log(`${kept} ${history ? `reached B in ${Date.now() - historyStart} ms` : "did not reach B"}`);

  // Conflicts: the same entry changed on both sides while the link is down.
  for (const [older, label] of [
    ["A", "A's change older"],
    ["B", "B's change older"],
    [null, "both with the same time"],
  ]) {
    const rel = `Дни/conflict-${older ?? "tie"}.md`;
    save(path.join(A, rel), entry(UID, "общая"));
    await pair.settled();
    await a.pause(b);
    const now = Date.now() / 1000;
    save(path.join(A, rel), entry(UID, "из A"));
    save(path.join(B, rel), entry(UID, "из B"));
    fs.utimesSync(path.join(A, rel), now, older === "A" ? now - 60 : now);
    fs.utimesSync(path.join(B, rel), now, older === "B" ? now - 60 : now);
    await Promise.all([a.scan(), b.scan()]);
    const copies = (dir) =>
      fs
        .readdirSync(path.join(dir, "Дни"))
        .filter((name) => name.startsWith(`conflict-${older ?? "tie"}.sync-conflict-`));
    const firstSeen = [];
    await a.resume(b);
    await waitFor(() => {
      for (const [side, dir] of [
        ["A", A],
        ["B", B],
      ])
        if (copies(dir).length && !firstSeen.includes(side)) firstSeen.push(side);
      return firstSeen.length === 2;
    });
    await pair.settled();
    const [copy] = copies(A);
    const by = conflictCopy.exec(copy ?? "")?.[3];
    const who = by === a.shortId ? "A" : by === b.shortId ? "B" : by;
    console.log(
      `conflict, ${label}: ${rel} holds "${fs.readFileSync(path.join(A, rel), "utf8").split("\n").at(-1)}" on both sides; ` +
        `the copy ${copy} (named for ${who}) holds "${fs
          .readFileSync(path.join(A, "Дни", copy), "utf8")
          .split("\n")
          .at(-1)}", ` +
        `appeared first in ${firstSeen.join(" then ")}`,
    );
  }
} finally {
  await pair?.stop();
  fs.rmSync(root, { recursive: true, force: true });
}
