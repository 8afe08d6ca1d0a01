// How long an outside edit of an entry file takes to reach the page of the real program as a
// host:journal-change event, against fs.watch on the same folder in this process: the least
// any inotify listener pays. Both listen to the same edits; both processes read the same
// system clock, so Date.now() on either side of the edit gives the latency.
// Usage: node bench/watch_latency.mjs [EDITS] [ENTRIES]   (runs build/lumeth-day or $LUMETH_BINARY under
// Xvfb, through WebKitWebDriver, as the end-to-end tests do). With ENTRIES, the journal is first
// filled by $LUMETH_GENERATE with that many entries, each with a history folder as a journal
// has after years of edits, so that the edit must still be reported in a journal of that size.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { launch, makeHome, queueChoices } from "../e2e/lib/app.mjs";

const edits = Number(process.argv[2] ?? 50);
const entries = Number(process.argv[3] ?? 0);
const warmup = 3;
const pauseMs = 150;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const entry = (uid, body) => `---\nlumethday: 1\nuid: "${uid}"\ntitle: "2026-03-01"\n---\n${body}`;
const DAY = "0F8D5C3A-1B2C-4D5E-8F90-A1B2C3D4E5F6";
const rel = "Дни/2026-03-01.md";

function percentile(values, share) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(share * (sorted.length - 1))];
}

// For each edit, the first arrival at or after its start and before the next edit's start.
function latencies(starts, arrivals) {
  return starts.map((start, i) => {
    const end = starts[i + 1] ?? Infinity;
    const first = arrivals.find((t) => t >= start && t < end);
    if (first === undefined) throw new Error(`edit ${i} was never reported`);
    return first - start;
  });
}

const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;

function line(name, values) {
  const ms = (value, digits = 1) => `${value.toFixed(digits).padStart(6)} ms`;
  return `  ${name.padEnd(22)} median ${ms(percentile(values, 0.5))}  p90 ${ms(percentile(values, 0.9))}  mean ${ms(mean(values), 2)}  max ${ms(Math.max(...values))}`;
}

const home = makeHome("watch-bench");
const root = path.join(home.journals, "journal");
const file = path.join(root, rel);
fs.mkdirSync(path.dirname(file), { recursive: true });
if (entries > 0) {
  execFileSync(process.env.LUMETH_GENERATE, [root, String(entries)]);
  for (const folder of fs.readdirSync(root)) {
    for (const name of fs.readdirSync(path.join(root, folder))) {
      const uid = /^uid: "?([0-9A-Fa-f-]{36})"?$/m.exec(fs.readFileSync(path.join(root, folder, name), "utf8"))?.[1];
      if (uid) fs.mkdirSync(path.join(root, "История", uid.toUpperCase()), { recursive: true });
    }
  }
}
fs.writeFileSync(file, entry(DAY, "Утро"));

const app = await launch(home);
try {
  const { session } = app;
  queueChoices(home, root);
  const opened = await session.invoke("choose", { mode: "open" });
  if (!opened.ok) throw new Error(`opening the journal: ${opened.err}`);
  await session.execute(
    `
    window.arrivals = [];
    window.addEventListener("host:journal-change", (e) => {
      if (e.detail[1].includes(arguments[0])) window.arrivals.push(Date.now());
    });`,
    rel,
  );

  const watched = [];
  const watcher = fs.watch(path.dirname(file), (_type, name) => {
    if (name === path.basename(file)) watched.push(Date.now());
  });

  const starts = [];
  for (let i = 0; i < warmup + edits; i++) {
    starts.push(Date.now());
    fs.writeFileSync(file, entry(DAY, `Утро, правка ${i}`));
    await sleep(pauseMs);
  }
  watcher.close();
  const arrivals = await session.execute("return window.arrivals");

  const program = latencies(starts, arrivals).slice(warmup);
  const floor = latencies(starts, watched).slice(warmup);
  const ratio = (share) => percentile(program, share) / Math.max(percentile(floor, share), 1);
  const size = entries > 0 ? `, in a journal of ${entries} entries with a history folder each` : "";
  console.log(
    `watch latency: ${edits} outside edits of ${rel}${size}, ${pauseMs} ms apart, 1 ms clock resolution in the page`,
  );
  console.log(line("host:journal-change", program));
  console.log(line("floor (fs.watch)", floor));
  console.log(
    `  ratio                  median ${ratio(0.5).toFixed(2)}  p90 ${ratio(0.9).toFixed(2)}  mean ${(mean(program) / mean(floor)).toFixed(2)}` +
      "  (a floor below 1 ms counts as 1 ms)",
  );
} finally {
  await app.quit();
  fs.rmSync(home.dir, { recursive: true, force: true });
}
