// What the user waits for in the real window, from the event to the painted frame, in
// generated journals of several sizes: start-up, opening, the refresh on window focus (a focus
// event sent to the page, and a real X focus change to another window and back), the pages,
// the editor, saving, an outside edit, search keystrokes, the longest time between two frames
// meanwhile, and the memory of the program's processes. Each size gets a fresh home and Xvfb; each run a freshly started
// program. Floors are measured in the same run: a bare WebKitGTK window on a static page for
// the start-up, and reading and hashing every entry file plus parsing the host's listing in
// the same web view for the opening.
// Usage: node bench/window_bench.mjs [ENTRIES...]   (default 1000 10000 50000, 200000 too; runs
// $LUMETH_BINARY, default build/lumeth-day, $LUMETH_WINDOW_RUNS times per size, default 3,
// and fills each journal with $LUMETH_GENERATE, default build/bench/lumeth_generate)
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { launch, makeHome, repo } from "../e2e/lib/app.mjs";
import { miniBrowser, programRenderer, staticHtml } from "./window/floors.mjs";
import { chooseNote } from "./window/note.mjs";
import { stopOwnChildren } from "../e2e/lib/processes.mjs";
import { printSize } from "./window/report.mjs";
import { measureRun } from "./window/run.mjs";
import { within } from "./window/wait.mjs";

const sizes = process.argv.length > 2 ? process.argv.slice(2).map(Number) : [1000, 10000, 50000];
if (sizes.some((size) => !Number.isInteger(size) || size < 100))
  throw new Error("sizes are whole numbers of entries, at least 100");
const runs = Number(process.env.LUMETH_WINDOW_RUNS ?? 3);
if (!Number.isInteger(runs) || runs < 1) throw new Error("LUMETH_WINDOW_RUNS is a whole number of runs, at least 1");
const generator = process.env.LUMETH_GENERATE ?? path.join(repo, "build/bench/lumeth_generate");
const browser = miniBrowser();

// The outside edit waits for the UI's debounce of change events; it is printed beside it.
const debounce = /debounceMs = (\d+)/.exec(fs.readFileSync(path.join(repo, "ui/foundation/refresh.ts"), "utf8"));
const debounceMs = debounce ? `${debounce[1]} ms` : "UI's";

// Progress goes to stderr, so that stdout holds the tables alone.
const progress = (text) => process.stderr.write(`${text}\n`);

const homes = [];
async function cleanUp() {
  await stopOwnChildren();
  for (const home of homes) fs.rmSync(home.dir, { recursive: true, force: true });
}
for (const signal of ["SIGINT", "SIGTERM"]) {
  process.on(signal, () => void cleanUp().finally(() => process.exit(130)));
}

async function measureSize(entries) {
  const home = makeHome(`window-${entries}`);
  homes.push(home);
  const root = path.join(home.journals, "journal");
  progress(`${entries} entries: generating the journal`);
  execFileSync(generator, [root, String(entries)]);
  const note = { title: "Замер окна" };
  note.file = chooseNote(root, note.title);
  const floorPage = browser && { browser, file: path.join(home.dir, "static.html") };
  if (floorPage) fs.writeFileSync(floorPage.file, staticHtml);

  const app = await within("the program's first start", launch(home, { env: programRenderer() }), 60000);
  try {
    const driver = { base: app.session.base, port: new URL(app.session.base).port };
    const results = [];
    for (let run = 0; run < runs; run++) {
      progress(`${entries} entries: run ${run + 1} of ${runs}`);
      results.push(await measureRun(app, { driver, root, entries, note, floorPage, run }));
    }
    printSize(entries, results, { debounceMs, staticFloor: Boolean(browser) });
  } finally {
    await within("the program's exit", app.quit(), 20000).catch(() => {});
    await stopOwnChildren();
    fs.rmSync(home.dir, { recursive: true, force: true });
  }
}

console.log(
  `window benchmark: ${process.env.LUMETH_BINARY ?? "build/lumeth-day"} under Xvfb through WebKitWebDriver; ` +
    "ms from the event to the painted frame, median of runs with min–max; ratio: median of the runs' ratios",
);
try {
  for (const entries of sizes) await measureSize(entries);
  console.log(
    "\nmeasured elsewhere: Today and the focus view (bench/today_bench.mjs), the Inbox and the evening " +
      "(bench/inbox_bench.mjs), the week, season, year, projects and the right-hand column (bench/periods_bench.mjs)",
  );
} finally {
  await cleanUp();
}
