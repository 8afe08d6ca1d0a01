// Turning a full listing into the journal in memory: parsing every entry file and building the
// session's derived collections, against JSON.parse of the same listing, which the bridge pays
// on every load anyway. Runs the real foundation modules, the Svelte state ones included.
// Usage (from ui/):
//   npx vite-node --options.transformMode.web='\.svelte\.ts$' ../bench/parse_bench.ts -- JOURNAL_FOLDER [REPETITIONS]
// The option compiles the state modules as the page gets them; compiled for the server, a
// derived value is computed afresh on every read. With node --expose-gc each run starts
// without the previous run's garbage, as a freshly opened page does.
import { createHash } from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { activeByKind, inboxOf, newestFirst, tasksOfDay } from "../ui/foundation/collections";
import { kindFolders, type EntryRecord, type File, type Kind } from "../ui/foundation/entries";
import { App } from "../ui/foundation/app.svelte";
import { listedOf, presentOf } from "../ui/foundation/listed";

const [folder, count] = process.argv.slice(2).filter((arg: string) => arg !== "--");
if (!folder) throw new Error("usage: parse_bench.ts JOURNAL_FOLDER [REPETITIONS]");
const repetitions = Number(count ?? 7);
const goalMs = 500;
// A day the generated journals have tasks on, so the day's lists are not empty.
const day = "2026-02-20";
// The page's instance, without the features: only the session and its caches are measured.
const { session, view, caches } = new App([]);

// The host lists the folders in this order.
const scanOrder: Kind[] = ["day", "task", "project", "note", "week", "season", "year", "goal"];

/** The listing as the host sends it: every entry file, folder by folder, with its SHA-256. */
function listing(root: string): File[] {
  const files: File[] = [];
  for (const entryFolder of scanOrder.map((kind) => kindFolders[kind])) {
    const dir = path.join(root, entryFolder);
    if (!fs.existsSync(dir)) continue;
    for (const name of fs.readdirSync(dir)) {
      if (!name.endsWith(".md")) continue;
      const bytes = fs.readFileSync(path.join(dir, name));
      files.push({
        path: `${entryFolder}/${name}`,
        text: bytes.toString("utf8"),
        hash: createHash("sha256").update(bytes).digest("hex"),
      });
    }
  }
  return files;
}

function timed<T>(work: () => T): [T, number] {
  const start = performance.now();
  const result = work();
  return [result, performance.now() - start];
}

/** Reads every collection the pages show, as a render after a load would. */
function readDerived(): number {
  return (
    session.activeEntries.length +
    session.activeTasks.length +
    session.inboxItems.length +
    session.projects.length +
    session.goals.length +
    session.days.length +
    (session.previousDay ? 1 : 0) +
    session.anchor.length +
    session.periodKeys.week.length +
    session.dayEntry.$path.length +
    (session.periodEntry ? 1 : 0) +
    session.dayPriorities.length +
    session.dayOthers.length
  );
}

/** The same collections through the plain functions, one by one, to see which costs what. */
function parts(records: EntryRecord[]): Record<string, number> {
  const [active, byKind] = timed(() => activeByKind(records));
  const [, inbox] = timed(() => inboxOf(active.task));
  const [, newest] = timed(() => newestFirst(active.day));
  const [, ofDay] = timed(() => tasksOfDay(active.task, day));
  return { activeByKind: byKind, inboxOf: inbox, newestFirst: newest, tasksOfDay: ofDay };
}

interface Run {
  floor: number;
  parse: number;
  derive: number;
  parts: Record<string, number>;
}

function run(payload: string): Run {
  (globalThis as { gc?: () => void }).gc?.();
  const [files, floor] = timed(() => JSON.parse(payload) as File[]);
  const [records, parse] = timed(() => presentOf(listedOf(caches, "", 0, files, [])));
  const [, derive] = timed(() => {
    session.records = records;
    return readDerived();
  });
  return { floor, parse, derive, parts: parts(records) };
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value: number) => `${value.toFixed(1).padStart(7)} ms`;

const files = listing(folder);
const payload = JSON.stringify(files);
view.day = view.today = day;

// The first run is what opening a journal costs in a fresh page; later ones run warm code.
const runs = Array.from({ length: repetitions + 1 }, () => run(payload));

if (session.inboxItems !== session.inboxItems)
  throw new Error("derived values are not kept: run with the option above");
if (session.records.length !== files.length) throw new Error("some generated files do not parse");
console.log(
  `parse benchmark: ${files.length} entries, payload ${(payload.length / 1e6).toFixed(1)} M characters, ` +
    `${session.inboxItems.length} in the Inbox, ${session.dayTasks.length} tasks on ${day}; Node ${process.version}` +
    ("gc" in globalThis ? "" : "; without --expose-gc"),
);
const firstFloor = runs[0].floor;
const report = (name: string, pick: (run: Run) => number) => {
  const first = pick(runs[0]);
  const warm = median(runs.slice(1).map(pick));
  const share = name === "JSON.parse (floor)" ? "" : `  first ${(first / firstFloor).toFixed(2)} × floor`;
  const rate = (files.length / (warm / 1000)).toFixed(0).padStart(9);
  console.log(`  ${name.padEnd(22)} first ${ms(first)}  warm median ${ms(warm)}  ${rate} entries/s warm${share}`);
};
report("JSON.parse (floor)", (r) => r.floor);
report("parse entries", (r) => r.parse);
report("derived collections", (r) => r.derive);
for (const name of Object.keys(runs[0].parts)) report(`  ${name}`, (r) => r.parts[name]);
report("parse + derive", (r) => r.parse + r.derive);
report("whole load", (r) => r.floor + r.parse + r.derive);
const first = runs[0].parse + runs[0].derive;
const warm = median(runs.slice(1).map((r) => r.parse + r.derive));
const warmRatio = warm / median(runs.slice(1).map((r) => r.floor));
console.log(`  ratio parse + derive / floor: first ${(first / firstFloor).toFixed(2)}, warm ${warmRatio.toFixed(2)}`);
console.log(
  `  goal, parse + derive under ${goalMs} ms for ${files.length} entries on the first run: ` +
    `${first < goalMs ? "holds" : "MISSED"} (${first.toFixed(0)} ms)`,
);
