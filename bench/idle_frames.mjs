// What the real window repaints while nobody touches it, in a generated journal: the X display's
// damage (bench/window/damage.py) and the CPU time of the program's two processes over the
// seconds after a click on a sidebar page, against a floor taken in the same run: the same
// seconds with the window idle on a page where nothing changed. Once the new page is drawn, an
// idle window should draw nothing more (no scrollbar fading out when nothing scrolled). Both
// with the "Анимации" preference on and off.
// Usage: node bench/idle_frames.mjs [ENTRIES]   (default 1000; runs $LUMETH_BINARY, default
// build/lumeth-day, $LUMETH_IDLE_RUNS page switches per setting, default 4, and fills the
// journal with $LUMETH_GENERATE, default build/bench/lumeth_generate)
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { launch, makeHome, repo } from "../e2e/lib/app.mjs";
import { programProcesses, stopOwnChildren } from "../e2e/lib/processes.mjs";
import { openJournal, progress } from "./window/floored.mjs";
import { median } from "./window/median.mjs";
import { click, listAllPages, sidebarButton } from "./window/ui.mjs";
import { poll, sleep, within } from "./window/wait.mjs";

const entries = Number(process.argv[2] ?? 1000);
if (!Number.isInteger(entries) || entries < 100) throw new Error("the size is a whole number of entries, at least 100");
const runs = Number(process.env.LUMETH_IDLE_RUNS ?? 4);
if (!Number.isInteger(runs) || runs < 1) throw new Error("LUMETH_IDLE_RUNS is a whole number of runs, at least 1");
const generator = process.env.LUMETH_GENERATE ?? path.join(repo, "build/bench/lumeth_generate");
const damageScript = path.join(path.dirname(fileURLToPath(import.meta.url)), "window/damage.py");

const windowMs = 6000; // each measurement: this long after the click, or idle; a fade lasts 5 s
const drawnMs = 500; // the new page is drawn by then; what comes later is idle repainting
const ticksPerSecond = Number(execFileSync("getconf", ["CLK_TCK"], { encoding: "utf8" }));

/** User and system CPU ms of a process so far, from /proc/<pid>/stat. */
function cpuMs(pid) {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
  const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
  return ((Number(fields[11]) + Number(fields[12])) * 1000) / ticksPerSecond;
}

/** Starts the damage counter on the program's display; resolves once it listens. */
function startDamage(env) {
  const child = spawn("/usr/bin/python3", [damageScript, String(windowMs / 1000)], {
    env,
    stdio: ["ignore", "pipe", "inherit"],
  });
  let out = "";
  const result = new Promise((resolve, reject) => {
    child.on("error", reject);
    child.on("exit", (code) => {
      if (code !== 0) return reject(new Error(`damage.py ended with ${code}`));
      resolve(JSON.parse(out.trim().split("\n").pop()));
    });
  });
  const ready = new Promise((resolve) => {
    child.stdout.on("data", (chunk) => {
      out += chunk;
      if (out.startsWith("ready\n")) resolve(Date.now());
    });
  });
  return { ready, result };
}

/**
 * One measured stretch: the damage and the CPU time over windowMs, with `act` done at its start
 * (or nothing, for the floor). Frames are counted from the start and from drawnMs on.
 */
async function stretch(app, pids, act) {
  const damage = startDamage(app.env);
  const since = await within("the damage counter", damage.ready, 10000);
  const cpu = { web: cpuMs(pids.web), host: cpuMs(pids.host) };
  const actedAt = Date.now() - since;
  await act();
  const { frames } = await within("the damage counter's result", damage.result, windowMs + 10000);
  const fromAct = frames.map(([at, pixels]) => [at - actedAt, pixels]);
  const idle = fromAct.filter(([at]) => at >= drawnMs);
  return {
    frames: fromAct.length,
    idleFrames: idle.length,
    idlePixels: idle.reduce((sum, [, pixels]) => sum + pixels, 0),
    lastMs: fromAct.length ? fromAct[fromAct.length - 1][0] : 0,
    webCpu: cpuMs(pids.web) - cpu.web,
    hostCpu: cpuMs(pids.host) - cpu.host,
  };
}

// The pages switched between in turn; the week's page is long enough to scroll.
const pages = ["Неделя", "Сегодня"];

/** A click on the sidebar's entry for `label`, until the page area holds a new page. */
async function switchTo(session, label) {
  await session.execute("document.querySelector('main .sheet').dataset.left = ''");
  await click(session, sidebarButton(label));
  await poll(`the page ${label}`, () =>
    session.execute("return !!document.querySelector('main .sheet:not([data-left])')"),
  );
}

/** Page switches and idle floors, alternating, with the preference set to `motion`. */
async function measureSetting(app, root, motion) {
  await app.session.execute(
    `const prefs = JSON.parse(localStorage.getItem("prefs") ?? "{}");
     localStorage.setItem("prefs", JSON.stringify({ ...prefs, motion: arguments[0] }));`,
    motion,
  );
  const session = await openJournal(app, root, 60000);
  await listAllPages(session);
  const port = Number(new URL(session.base).port);
  const pids = programProcesses(port);
  if (!pids) throw new Error("the program's processes were not found");
  const still = await session.execute("return document.querySelector('.app')?.classList.contains('still')");
  if (still === motion) throw new Error(`the preference did not take: motion ${motion}, still ${still}`);
  // Whatever the opening set going has faded before the first stretch.
  await sleep(windowMs);
  const results = { floor: [], ...Object.fromEntries(pages.map((label) => [label, []])) };
  for (let run = 0; run < runs; run++) {
    progress(`motion ${motion ? "on" : "off"}: run ${run + 1} of ${runs}`);
    results.floor.push(await stretch(app, pids, async () => {}));
    const label = pages[run % pages.length];
    results[label].push(await stretch(app, pids, () => switchTo(session, label)));
    const [height, shown] = await session.execute(
      "const m = document.querySelector('main'); return [m.scrollHeight, m.clientHeight];",
    );
    progress(`  ${label}: ${height} px of page in ${shown} px; ${JSON.stringify(results[label].at(-1))}`);
  }
  return results;
}

const columns = (label, ...cells) => `  ${label.padEnd(40)}${cells.map((cell) => String(cell).padStart(18)).join("")}`;

/** Per measure: the median and the largest value after each page's switch, and of the floor. */
function print(motion, results) {
  const keys = [
    [`frames drawn in the ${windowMs / 1000} s`, "frames"],
    [`frames drawn from ${drawnMs} ms on (idle)`, "idleFrames"],
    [`pixels repainted from ${drawnMs} ms on`, "idlePixels"],
    ["ms from the start to the last frame", "lastMs"],
    ["web process CPU ms", "webCpu"],
    ["host process CPU ms", "hostCpu"],
  ];
  const stretches = [...pages.map((label) => [`to ${label}`, results[label]]), ["floor", results.floor]];
  const out = [
    "",
    `motion ${motion ? "on" : "off"}: stretches of ${windowMs} ms, median (largest)`,
    columns("", ...stretches.map(([name]) => name)),
  ];
  for (const [label, key] of keys) {
    const cells = stretches.map(([, list]) => {
      const values = list.map((r) => r[key]);
      return `${Math.round(median(values))} (${Math.round(Math.max(...values))})`;
    });
    out.push(columns(label, ...cells));
  }
  console.log(out.join("\n"));
}

const home = makeHome(`idle-${entries}`);
try {
  const root = path.join(home.journals, "journal");
  progress(`${entries} entries: generating the journal`);
  execFileSync(generator, [root, String(entries)]);
  const app = await within("the program's first start", launch(home), 60000);
  try {
    console.log(
      `Idle repainting: ${process.env.LUMETH_BINARY ?? "build/lumeth-day"} under Xvfb, ${entries} entries; ` +
        `to a page: a click on its sidebar entry (the week, then Today, in turn) and the ${windowMs / 1000} s after it; ` +
        `floor: ${windowMs / 1000} s of the window idle on a page where nothing changed`,
    );
    for (const motion of [true, false]) print(motion, await measureSetting(app, root, motion));
  } finally {
    await within("the program's exit", app.quit(), 20000).catch(() => {});
  }
} finally {
  await stopOwnChildren();
  fs.rmSync(home.dir, { recursive: true, force: true });
}
