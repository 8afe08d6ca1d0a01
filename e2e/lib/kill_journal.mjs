// What a run of kill trials knows about its journal: every text it sent and which of them the
// page was told were stored, and the checks of the folder after each kill.
import fs from "node:fs";
import path from "node:path";
import { entryText, sha256, uid } from "./journal.mjs";

const historyFolder = "История";
const folders = ["Заметки", "Дела"];
const anchorPath = "Сезоны/Начало.md";
// The hidden files of saves under way, which a kill may leave behind.
const tempName = /^~syncthing~lumeth-[A-Za-z0-9]{6}\.tmp$/;
// Past this many entries the oldest go, so the journal and each opening stay small.
const maxEntries = 24;

const read = (file) => (fs.existsSync(file) ? fs.readFileSync(file, "utf8") : null);

// An entry's texts in the current trial: the one on disk when it began (null for an entry
// not yet made), those the page was told were stored, and the one of the unanswered batch; and
// every text known to have been in place, the only ones its version files may hold.
class Entry {
  constructor(uid, start) {
    this.uid = uid;
    this.start = start;
    this.confirmed = [];
    this.pending = null;
    this.held = new Set(start === null ? [] : [start]);
    this.kept = new Map(); // version file name -> its text, read once
  }
  get current() {
    return this.confirmed.at(-1) ?? this.start;
  }
}

export class KillJournal {
  constructor(root, random) {
    this.root = root;
    this.random = random;
    this.entries = new Map(); // path -> Entry
    this.counter = 0;
    this.temps = new Set(); // temporary files seen, by path
    // How much of the batch a kill interrupted the disk holds: none, part or all of its texts.
    this.outcomes = { none: 0, part: 0, all: 0 };
  }

  // The texts vary in length across page boundaries and the body is two-byte UTF-8, so a torn
  // file cannot pass for a whole one; the counter makes every text unique.
  #text(uid) {
    const n = ++this.counter;
    return entryText(
      { uid, title: `Запись ${n}`, created: "2026-01-01" },
      `save ${n}\n${"ж".repeat((n * 37) % 3000)}\n`,
    );
  }

  #newPath() {
    const id = uid();
    const file = `${folders[this.random(folders.length)]}/${id}.md`;
    this.entries.set(file, new Entry(id, null));
    return file;
  }

  /** Writes the season anchor and a few entries. */
  prepare() {
    const anchor = entryText({ uid: uid(), title: "Начало сезонов", date: "2026-01-05" });
    fs.mkdirSync(path.join(this.root, "Сезоны"), { recursive: true });
    fs.writeFileSync(path.join(this.root, anchorPath), anchor);
    for (const folder of folders) fs.mkdirSync(path.join(this.root, folder), { recursive: true });
    for (let i = 0; i < 6; i++) {
      const file = this.#newPath();
      const entry = this.entries.get(file);
      entry.start = this.#text(entry.uid);
      entry.held.add(entry.start);
      fs.writeFileSync(path.join(this.root, file), entry.start);
    }
  }

  /** The next batch as the page sends it: a new entry, a change of one, or three of either. */
  nextBatch() {
    const existing = [...this.entries.keys()].filter((file) => this.entries.get(file).current !== null);
    const kind = this.random(3);
    const size = kind === 2 ? 3 : 1;
    const paths = new Set();
    while (paths.size < size) {
      const change = kind === 1 || (kind === 2 && this.random(3) > 0);
      const free = existing.filter((file) => !paths.has(file));
      paths.add(change && free.length ? free[this.random(free.length)] : this.#newPath());
    }
    return [...paths].map((file) => {
      const entry = this.entries.get(file);
      const before = entry.current;
      entry.pending = this.#text(entry.uid);
      return { path: file, text: entry.pending, hash: before === null ? null : sha256(before) };
    });
  }

  /** The host answered the batch: what it stored must be what was sent. */
  confirm(batch, stored) {
    const answered = (stored ?? []).map((f) => [f.path, f.text, f.hash]);
    const expected = batch.map((f) => [f.path, f.text, sha256(f.text)]);
    const problems = JSON.stringify(answered) === JSON.stringify(expected) ? [] : ["the write answered other files"];
    for (const file of batch) {
      const entry = this.entries.get(file.path);
      entry.confirmed.push(entry.pending);
      entry.held.add(entry.pending);
      entry.pending = null;
    }
    return problems;
  }

  /** Every entry file on disk, {path: text}; temporary files are noted aside. */
  entryFiles() {
    const found = {};
    for (const folder of [...folders, "Сезоны"]) {
      for (const name of fs.readdirSync(path.join(this.root, folder))) {
        if (tempName.test(name)) this.temps.add(`${folder}/${name}`);
        else found[`${folder}/${name}`] = read(path.join(this.root, folder, name));
      }
    }
    return found;
  }

  /** The problems of a listing the host answered, against the files on disk. */
  listingProblems(listed) {
    const files = this.entryFiles();
    const problems = [];
    const answered = new Map(listed.map((file) => [file.path, file]));
    for (const [file, text] of Object.entries(files)) {
      const got = answered.get(file);
      if (!got) problems.push(`${file}: missing from the listing`);
      else if (got.text !== text || got.hash !== sha256(text)) problems.push(`${file}: listed with another text`);
    }
    for (const file of answered.keys()) if (!(file in files)) problems.push(`${file}: listed but not on disk`);
    return problems;
  }

  /** The checks of the folder after a kill; answers the problems found. */
  check() {
    const problems = [];
    for (const name of fs.readdirSync(this.root)) {
      if (![...folders, "Сезоны", historyFolder].includes(name)) problems.push(`${name}: a file the page never sent`);
    }
    const files = this.entryFiles();
    for (const [file, text] of Object.entries(files)) {
      if (file === anchorPath) continue;
      if (!this.entries.has(file)) problems.push(`${file}: a file the page never sent`);
      else if (!parses(text, this.entries.get(file).uid)) problems.push(`${file}: does not parse`);
    }
    const interrupted = [...this.entries].filter(([, entry]) => entry.pending !== null);
    const landed = interrupted.filter(([file, entry]) => files[file] === entry.pending);
    for (const [, entry] of landed) entry.held.add(entry.pending);
    if (interrupted.length) {
      this.outcomes[!landed.length ? "none" : landed.length < interrupted.length ? "part" : "all"]++;
    }
    problems.push(...this.#checkHistory());
    for (const [file, entry] of this.entries) {
      const now = files[file] ?? null;
      const versions = new Set(entry.kept.values());
      const chain = [entry.start, ...entry.confirmed];
      if (entry.pending !== null && now === entry.pending) chain.push(entry.pending);
      if (now !== chain.at(-1)) problems.push(`${file}: holds neither its text before nor after the killed save`);
      for (const text of chain.slice(0, -1)) {
        if (text !== null && !versions.has(text)) problems.push(`${file}: a replaced text is missing from its history`);
      }
    }
    this.#endTrial(files);
    return problems;
  }

  // Every version file is a whole earlier text of its own entry; each is read once.
  #checkHistory() {
    const problems = [];
    const byUid = new Map([...this.entries.values()].map((entry) => [entry.uid, entry]));
    const root = path.join(this.root, historyFolder);
    if (!fs.existsSync(root)) return problems;
    for (const uid of fs.readdirSync(root)) {
      const entry = byUid.get(uid);
      if (!entry) {
        if (!tempName.test(uid)) problems.push(`${historyFolder}/${uid}: the history of no entry sent`);
        continue;
      }
      for (const name of fs.readdirSync(path.join(root, uid))) {
        if (tempName.test(name)) this.temps.add(`${historyFolder}/${uid}/${name}`);
        if (tempName.test(name) || entry.kept.has(name)) continue;
        const text = read(path.join(root, uid, name));
        entry.kept.set(name, text);
        if (!entry.held.has(text)) problems.push(`${historyFolder}/${uid}/${name}: not a whole earlier text`);
      }
    }
    return problems;
  }

  // What is on disk now is where the next trial starts; the oldest entries go past the limit.
  #endTrial(files) {
    for (const [file, entry] of this.entries) {
      entry.start = files[file] ?? null;
      entry.confirmed = [];
      entry.pending = null;
      if (entry.start === null) this.entries.delete(file);
    }
    for (const [file, entry] of [...this.entries].slice(0, Math.max(0, this.entries.size - maxEntries))) {
      fs.rmSync(path.join(this.root, file));
      fs.rmSync(path.join(this.root, historyFolder, entry.uid), { recursive: true, force: true });
      this.entries.delete(file);
    }
  }
}

// The front matter as the page writes it, naming the entry's own uid.
function parses(text, uid) {
  const end = text.indexOf("\n---\n", 4);
  return text.startsWith("---\nlumethday: 1\n") && end > 0 && text.slice(0, end).includes(`\nuid: "${uid}"`);
}
