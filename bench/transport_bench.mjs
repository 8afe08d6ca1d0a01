// The large-answer transport in the real window, beside the whole opening it is part of: the
// opening (the click on "Открыть свой дневник…" to the painted workspace), then a full `load`
// of the same journal through the page's bridge, split into what the host takes to answer (up
// to the first fetch of the held answer), the fetch of its bytes, and the hand-over of the value
// after the last byte; with the longest gap between animation frames during that load, which
// is what the user sees of a long task. Each size gets a fresh home, journal and program.
// Usage: node bench/transport_bench.mjs [ENTRIES...]   (default 50000 200000; runs
// $LUMETH_BINARY, default build/lumeth-day, $LUMETH_TRANSPORT_RUNS times per size, default 3,
// and fills each journal with $LUMETH_GENERATE, default build/bench/lumeth_generate)
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { launch, makeHome, queueChoices, repo } from "../e2e/lib/app.mjs";
import { stopOwnChildren } from "../e2e/lib/processes.mjs";
import { programRenderer } from "./window/floors.mjs";
import { median } from "./window/median.mjs";
import { measure, prepare } from "./window/page.mjs";
import { byText, clickElement, element } from "./window/ui.mjs";
import { poll, within } from "./window/wait.mjs";

const sizes = process.argv.length > 2 ? process.argv.slice(2).map(Number) : [50000, 200000];
const runs = Number(process.env.LUMETH_TRANSPORT_RUNS ?? 3);
const generator = process.env.LUMETH_GENERATE ?? path.join(repo, "build/bench/lumeth_generate");
const progress = (text) => process.stderr.write(`${text}\n`);

// One full load through the bridge: the resource timings of the ipc: fetches it made, the
// progress reports it gave (when the bridge gives them), and the longest frame gap meanwhile.
const timedLoad = `
const done = arguments[arguments.length - 1];
const clock = () => performance.timeOrigin + performance.now();
performance.clearResourceTimings();
let last = clock(), gap = 0, gapEnd = 0, going = true;
const frame = () => { const now = clock(); if (now - last > gap) { gap = now - last; gapEnd = now; } last = now; if (going) requestAnimationFrame(frame); };
requestAnimationFrame(frame);
const reports = [];
const sent = clock();
window.webkit.messageHandlers.ipc
  .postMessage({ cmd: "load", args: { token: window.__bench.token, paths: [] },
                 onProgress: (received, total) => reports.push({ at: clock(), received, total }) })
  .then((value) => {
    const resolved = clock();
    going = false;
    const fetches = performance.getEntriesByType("resource").filter((e) => e.name.startsWith("ipc:"))
      .map((e) => ({ start: performance.timeOrigin + e.startTime, end: performance.timeOrigin + e.responseEnd }));
    const files = Array.isArray(value) ? value.length : (typeof value === "string" ? JSON.parse(value) : value).entries.length;
    done({ sent, resolved, fetches, reports, gap, gapEnd, files });
  }, (error) => done({ error: String(error?.message ?? error) }));`;

async function measureRun(root, entries, run) {
  // A fresh home each run, so that the program starts on the welcome screen.
  const home = makeHome(`transport-${entries}-${run}`);
  const app = await within("the program's start", launch(home, { env: programRenderer() }), 60000);
  try {
    const session = app.session;
    await poll("the welcome screen", () => session.execute("return !!document.querySelector('.welcome h1')"));
    await prepare(session);
    queueChoices(home, root);
    const button = await element(session, byText("Открыть свой дневник…"));
    const open = await measure(session, "the opening", {
      kind: "click",
      condition: "!!document.querySelector('.workspace')",
      trigger: () => clickElement(session, button),
      timeout: 30000 + entries * 3,
    });
    await new Promise((resolve) => setTimeout(resolve, 2000));
    const load = await within("the load", session.executeAsync(timedLoad), 120000);
    if (load.error) throw new Error(`load: ${load.error}`);
    // The bridge's progress reports, where it gives them: none received (the host's reply), then
    // every byte received; else the resource timings of its fetches.
    const reported = load.reports.length > 1;
    const first = reported ? load.reports[0].at : Math.min(load.resolved, ...load.fetches.map((f) => f.start));
    const last = reported ? load.reports.at(-1).at : Math.max(first, ...load.fetches.map((f) => f.end));
    const phase = load.gapEnd < first ? "the host's answer" : load.gapEnd <= last ? "the fetch" : "the hand-over";
    progress(`  the longest frame gap, ${Math.round(load.gap)} ms, ended during ${phase}`);
    return {
      opening: open.painted - open.start,
      host: first - load.sent,
      fetch: last - first,
      handOver: load.resolved - last,
      gap: load.gap,
      reports: load.reports.length,
      files: load.files,
    };
  } finally {
    await app.close();
    fs.rmSync(home.dir, { recursive: true, force: true });
  }
}

const rows = [];
try {
  for (const entries of sizes) {
    const home = makeHome(`transport-${entries}`);
    const root = path.join(home.journals, "journal");

    progress(`${entries} entries: generating the journal`);
    execFileSync(generator, [root, String(entries)]);
    const bytes = Number(execFileSync("du", ["-sb", root], { encoding: "utf8" }).split("\t")[0]);
    const results = [];
    for (let run = 1; run <= runs; run++) {
      progress(`${entries} entries: run ${run} of ${runs}`);
      results.push(await measureRun(root, entries, run));
    }
    const mid = (key) => Math.round(median(results.map((r) => r[key])));
    rows.push({
      entries,
      MB: Math.round(bytes / 1e5) / 10,
      opening: mid("opening"),
      host: mid("host"),
      fetch: mid("fetch"),
      handOver: mid("handOver"),
      gap: mid("gap"),
      reports: mid("reports"),
      files: mid("files"),
    });
    fs.rmSync(home.dir, { recursive: true, force: true });
  }
} finally {
  await stopOwnChildren();
}
console.log("medians in ms: opening = click to painted workspace; then a full load: host (to the first");
console.log("fetch), fetch (first fetch's start to last byte), hand-over (last byte to the value), gap");
console.log("(longest frame gap during the load)");
console.table(rows);
