// Opening a generated journal in the real window, from the click on "Открыть свой дневник…" to
// the painted workspace: how long it took against its floor, the longest gap between two drawn
// frames meanwhile (a requestAnimationFrame ticker in the page), the progress line's texts, and
// how much the web process grew once settled (against the bytes of the entry files). Each run
// starts the program afresh.
// Usage: node bench/opening_gaps.mjs [ENTRIES...]   (default 1000 10000 50000 200000;
// $LUMETH_WINDOW_RUNS runs per size, default 5, of $LUMETH_BINARY, default build/lumeth-day;
// journals from $LUMETH_GENERATE, default build/bench/lumeth_generate). The floor: reading and
// hashing every entry file here, plus JSON.parse of the host's listing in the page.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { launch, makeHome, queueChoices, repo } from "../e2e/lib/app.mjs";
import { programProcesses, rssMB, stopOwnChildren } from "../e2e/lib/processes.mjs";
import { programRenderer, readAndHash } from "./window/floors.mjs";
import { median } from "./window/median.mjs";
import { parseFloor, prepare } from "./window/page.mjs";
import { byText, clickElement, element } from "./window/ui.mjs";
import { poll, sleep, within } from "./window/wait.mjs";
import { settledMs } from "./window/run.mjs";

const sizes = process.argv.length > 2 ? process.argv.slice(2).map(Number) : [1000, 10000, 50000, 200000];
const runs = Number(process.env.LUMETH_WINDOW_RUNS ?? 5);
const generator = process.env.LUMETH_GENERATE ?? path.join(repo, "build/bench/lumeth_generate");
const progress = (text) => process.stderr.write(`${text}\n`);

// Every frame's time from the click on; the workspace's first frame ends the watch, and the
// timeout queued from it runs once that frame is drawn.
const ticker = `
const watch = (window.__gaps = { start: null, shown: null, painted: null, longest: 0, last: null, texts: [], long: [] });
addEventListener("click", () => (watch.start ??= performance.now()), { capture: true });
const tick = (now) => {
  if (watch.start !== null && watch.last !== null) {
    watch.longest = Math.max(watch.longest, now - watch.last);
    if (now - watch.last > 50) watch.long.push([watch.last, now]);
  }
  watch.last = now;
  const line = document.querySelector(".welcome [role=progressbar]")?.textContent.trim();
  if (line && watch.texts.at(-1) !== line) watch.texts.push(line);
  if (document.querySelector(".workspace")) {
    watch.shown = now;
    setTimeout(() => (watch.painted = performance.now()), 0);
    return;
  }
  requestAnimationFrame(tick);
};
requestAnimationFrame(tick);`;

async function webMB(port) {
  const pids = await poll("the program's processes", async () => programProcesses(port), 10000);
  return rssMB(pids.web);
}

async function openOnce(app, root, entries) {
  if (app.session) {
    await app.session.invoke("choose", { mode: "close" });
    await within("the program's exit", app.close(), 20000);
  }
  const session = await within("the program's start", app.open(), 60000);
  await poll("the welcome screen", () => session.execute("return !!document.querySelector('.welcome h1')"));
  await prepare(session);
  const port = new URL(session.base).port;
  await sleep(1000);
  const before = await webMB(port);
  queueChoices(app.home, root);
  await session.execute(ticker);
  await clickElement(session, await element(session, byText("Открыть свой дневник…")));
  const watch = await poll(
    "the painted workspace",
    () => session.execute("return window.__gaps.painted !== null ? window.__gaps : null"),
    30000 + entries * 3,
    50,
  );
  // The answer is in once the bridge has fetched it: what a gap spent before it is the fetch's,
  // what it spent after is the page's taking it in.
  const answered = await session.execute(
    "const c = window.__bench.calls.find((c) => c.cmd === 'choose'); return c.replied - performance.timeOrigin",
  );
  const longestOf = (spans) => Math.max(0, ...spans.map(([from, to]) => to - from));
  const fetchGap = longestOf(watch.long.map(([from, to]) => [from, Math.min(to, answered)]));
  const pageGap = longestOf(watch.long.map(([from, to]) => [Math.max(from, answered), to]));
  await sleep(settledMs);
  const settled = await webMB(port);
  const floor = readAndHash(root).ms + (await parseFloor(session)).ms;
  return {
    open: watch.painted - watch.start,
    gap: watch.longest,
    fetchGap,
    pageGap,
    answer: answered - watch.start,
    texts: watch.texts,
    floor,
    growth: settled - before,
  };
}

async function measureSize(entries) {
  const home = makeHome(`gaps-${entries}`);
  const root = path.join(home.journals, "journal");
  progress(`${entries} entries: generating the journal`);
  execFileSync(generator, [root, String(entries)]);
  const bytes = Number(
    execFileSync("du", ["-sb", "--exclude=История", "--exclude=Вложения", root], { encoding: "utf8" }).split("\t")[0],
  );
  const app = await within("the program's first start", launch(home, { env: programRenderer() }), 60000);
  const results = [];
  try {
    for (let run = 0; run < runs; run++) {
      progress(`${entries} entries: run ${run + 1} of ${runs}`);
      results.push(await openOnce(app, root, entries));
      const last = results.at(-1);
      progress(
        `  open ${last.open.toFixed(0)} ms, floor ${last.floor.toFixed(0)} ms, gap ${last.gap.toFixed(0)} ms, ` +
          `(fetch ${last.fetchGap.toFixed(0)}, after the answer at ${last.answer.toFixed(0)} ms: ${last.pageGap.toFixed(0)}), ` +
          `growth ${last.growth.toFixed(0)} MB, line ${JSON.stringify(last.texts)}`,
      );
    }
  } finally {
    await within("the program's exit", app.quit(), 20000).catch(() => {});
    await stopOwnChildren();
    fs.rmSync(home.dir, { recursive: true, force: true });
  }
  const pick = (name) => median(results.map((result) => result[name]));
  const ratio = median(results.map((result) => result.open / result.floor));
  const lines = results.map((result) => result.texts.length);
  console.log(
    `${String(entries).padStart(7)} | ${pick("open").toFixed(0).padStart(6)} | ${pick("floor").toFixed(0).padStart(6)} | ` +
      `${ratio.toFixed(2).padStart(5)} | ${pick("gap").toFixed(0).padStart(4)} (max ${Math.max(...results.map((r) => r.gap)).toFixed(0)}; ` +
      `fetch ${pick("fetchGap").toFixed(0)}, page ${pick("pageGap").toFixed(0)}) | ` +
      `${pick("growth").toFixed(0).padStart(5)} MB for ${(bytes / 1e6).toFixed(0)} MB (${(pick("growth") / (bytes / 1e6)).toFixed(2)}×) | ` +
      `${median(lines)} texts`,
  );
}

console.log(
  `opening gaps: median of ${runs} runs; load ${os
    .loadavg()
    .map((l) => l.toFixed(1))
    .join(" ")}`,
);
console.log("entries |   open |  floor | ratio | longest gap ms | web growth settled | progress line");
try {
  for (const entries of sizes) await measureSize(entries);
} finally {
  await stopOwnChildren();
}
