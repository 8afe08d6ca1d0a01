// What the user waits for on the longer view of a generated journal, from the click to the
// painted frame: the week page (its strip, journal lines and tasks that keep moving), the week
// before it by the chevron, the season, the year and the projects pages, and the right-hand
// column appearing when the window widens. The floor, in the same run and the same program:
// the same actions in a journal that holds only the files those pages show, so that every page
// draws the same rows.
// Usage: node bench/periods_bench.mjs [ENTRIES...]   (default 50000; runs $LUMETH_BINARY,
// default build/lumeth-day, $LUMETH_PERIODS_RUNS repetitions per journal, default 5, and fills
// each journal with $LUMETH_GENERATE, default build/bench/lumeth_generate)
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { launch, makeHome, queueChoices, repo } from "../e2e/lib/app.mjs";
import { measure, prepare } from "./window/page.mjs";
import { stopOwnChildren } from "./window/processes.mjs";
import { byText, click, clickElement, element, listAllPages, sidebarButton, type } from "./window/ui.mjs";
import { poll, sleep, within } from "./window/wait.mjs";

const sizes = process.argv.length > 2 ? process.argv.slice(2).map(Number) : [50000];
if (sizes.some((size) => !Number.isInteger(size) || size < 1000))
  throw new Error("sizes are whole numbers of entries, at least 1000");
const runs = Number(process.env.LUMETH_PERIODS_RUNS ?? 5);
if (!Number.isInteger(runs) || runs < 1) throw new Error("LUMETH_PERIODS_RUNS is a whole number of runs, at least 1");
const generator = process.env.LUMETH_GENERATE ?? path.join(repo, "build/bench/lumeth_generate");
const settleMs = 1000; // lets the garbage collector pass between actions
const progress = (text) => process.stderr.write(`${text}\n`);

// The generated journal's last days: the day in view is a Wednesday of its last full week.
const day = "2026-02-25";
const monday = "2026-02-23";
const before = "2026-02-16";

const field = (text, name) => new RegExp(`^${name}: "?([^"\\n]*)"?$`, "m").exec(text)?.[1] ?? "";

function entriesOf(root, folder) {
  const dir = path.join(root, folder);
  if (!fs.existsSync(dir)) return [];
  return fs
    .readdirSync(dir)
    .filter((name) => name.endsWith(".md"))
    .map((name) => ({
      name: name.slice(0, -3),
      file: path.join(dir, name),
      text: fs.readFileSync(path.join(dir, name), "utf8"),
    }));
}

function addDays(date, days) {
  const moment = new Date(`${date}T12:00:00Z`);
  moment.setUTCDate(moment.getUTCDate() + days);
  return moment.toISOString().slice(0, 10);
}

const short = (date) =>
  new Intl.DateTimeFormat("ru-RU", { day: "numeric", month: "short" }).format(new Date(`${date}T12:00:00`));
const long = (date) =>
  new Intl.DateTimeFormat("ru-RU", { day: "numeric", month: "short", year: "numeric" }).format(
    new Date(`${date}T12:00:00`),
  );

/** The pages' keys and the files they show: {season, files, moving, projects, days}. */
function shown(root) {
  const active = (entry) => field(entry.text, "archived") !== "yes";
  const anchor = entriesOf(root, "Сезоны").find((entry) => entry.name === "Начало");
  const start = field(anchor?.text ?? "", "date");
  // The season page is drawn after the chevron moved the day in view a week back.
  const since = Math.round((Date.parse(addDays(day, -7)) - Date.parse(start)) / 86400000);
  const season = addDays(start, 49 * Math.floor(since / 49));
  const weeks = new Set([...Array(14).keys()].map((i) => addDays(before, i)));
  const tasks = entriesOf(root, "Дела").filter(active);
  const open = (task) => field(task.text, "done") !== "yes";
  const moving = tasks.filter((task) => Number(field(task.text, "moves")) >= 2 && open(task));
  const projects = entriesOf(root, "Проекты").filter(active);
  const days = entriesOf(root, "Дни").filter((entry) => active(entry) && weeks.has(entry.name));
  const goals = entriesOf(root, "Цели").filter(
    (goal) => active(goal) && [monday, before, season, "2026"].includes(field(goal.text, "date")),
  );
  const files = [
    anchor,
    ...days,
    ...tasks.filter((task) => weeks.has(field(task.text, "date")) || field(task.text, "person")),
    ...moving,
    ...projects,
    ...goals,
    ...entriesOf(root, "Недели").filter((week) => week.name === monday || week.name === before),
    ...entriesOf(root, "Сезоны").filter((entry) => entry.name === season),
    ...entriesOf(root, "Годы").filter((year) => year.name === "2026"),
  ].filter(Boolean);
  const thisWeek = days.filter((entry) => entry.name >= monday && entry.name <= addDays(monday, 6)).length;
  return {
    season,
    files: [...new Set(files.map((entry) => entry.file))],
    moving: moving.length,
    projects: projects.length,
    days: thisWeek,
  };
}

/** A journal holding only the given files, in their folders. */
function floorJournal(root, files, target) {
  for (const file of files) {
    const to = path.join(target, path.relative(root, file));
    fs.mkdirSync(path.dirname(to), { recursive: true });
    fs.copyFileSync(file, to);
  }
}

async function openJournal(app, root, timeout) {
  if (app.session && (await app.session.execute("return !!document.querySelector('.workspace')"))) {
    const closed = await app.session.invoke("choose", { mode: "close" });
    if (closed.err) throw new Error(`closing the journal: ${closed.err}`);
  }
  const session = await within("the program's restart", app.restart(), 60000);
  await poll("the welcome screen", () => session.execute("return !!document.querySelector('.welcome h1')"));
  await prepare(session);
  queueChoices(app.home, root);
  await click(session, byText("Открыть свой дневник…"));
  await poll("the workspace", () => session.execute("return !!document.querySelector('.workspace')"), timeout);
  await listAllPages(session);
  await sleep(settleMs);
  return session;
}

const heading = (text) => `document.querySelector('main h1')?.textContent === ${JSON.stringify(text)}`;
const strips = "document.querySelectorAll('.week button').length";

async function timedClick(session, what, xpath, condition) {
  const target = await element(session, xpath);
  const run = await measure(session, what, { kind: "click", condition, trigger: () => clickElement(session, target) });
  await sleep(settleMs);
  return run.painted - run.start;
}

/** Puts the day in view on the generated journal's last weeks, from search, outside the timing. */
async function viewDay(session) {
  await click(session, "//header/button[@aria-label='Поиск']");
  await type(session, "//dialog//input[@placeholder='Поиск по папке']", day);
  await sleep(settleMs);
  await click(
    session,
    `//dialog//button[contains(@class,'wide') and .//span[starts-with(normalize-space(.), ${JSON.stringify(day)})]]`,
  );
  await poll("the day", () => session.execute("return !document.querySelector('dialog[open]')"));
}

/** One repetition: ms from the click (or the window's resize) to the painted frame. */
async function repetition(session, keys) {
  await viewDay(session);
  const weekHeading = `${short(monday)} – ${long(addDays(monday, 6))}`;
  const week = await timedClick(
    session,
    "the week page",
    sidebarButton("Неделя"),
    `${heading(weekHeading)} && ${strips} === 14 && document.querySelectorAll('main .wide').length === ${keys.days}`,
  );
  const earlier = await timedClick(
    session,
    "the week before",
    "//main//button[@aria-label='Назад']",
    `${heading(`${short(before)} – ${long(addDays(before, 6))}`)} && ${strips} === 14`,
  );
  const season = await timedClick(
    session,
    "the season page",
    sidebarButton("Сезон"),
    `${heading(`${short(keys.season)} – ${long(addDays(keys.season, 41))}`)} && ${strips} === 7`,
  );
  const year = await timedClick(session, "the year page", sidebarButton("Год"), heading("2026"));
  const projects = await timedClick(
    session,
    "the projects page",
    sidebarButton("Проекты"),
    `${heading("Проекты")} && document.querySelectorAll('main .wide').length === ${keys.projects}`,
  );
  await session.call("POST", "/window/rect", { width: 860, height: 810 });
  await poll("the narrow window", () => session.execute("return !document.querySelector('aside.rail')"));
  await sleep(settleMs);
  const rail = await measure(session, "the right-hand column", {
    kind: "resize",
    condition: `document.querySelectorAll('aside.rail .week button').length === 7 && window.innerWidth === 1220`,
    trigger: () => session.call("POST", "/window/rect", { width: 1220, height: 810 }),
  });
  await sleep(settleMs);
  const measured = { week, earlier, season, year, projects, rail: rail.painted - rail.start };
  progress(`  ${JSON.stringify(measured)}`);
  return measured;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const number = (value) => (Math.abs(value) >= 100 ? value.toFixed(0) : value.toFixed(1));
const columns = (label, ...cells) =>
  `  ${label.padEnd(50)}${cells.map((cell, i) => String(cell).padStart([9, 8, 8, 9, 8][i])).join("")}`;

function printSize(entries, keys, measured, floor) {
  const out = [
    "",
    `${entries} entries; day in view ${day}: ${keys.days} days in its week, ${keys.moving} tasks moved twice, ` +
      `${keys.projects} active projects; ${runs} repetitions after a warm-up; floor: a journal of the ` +
      `${keys.files.length} files those pages show`,
    columns("ms (the page's clock counts whole milliseconds)", "median", "min", "max", "floor", "ratio"),
  ];
  const actions = [
    ["week: click on «Неделя» → week page painted", "week"],
    ["earlier: click on the chevron → week before painted", "earlier"],
    ["season: click on «Сезон» → season page painted", "season"],
    ["year: click on «Год» → year page painted", "year"],
    ["projects: click on «Проекты» → list painted", "projects"],
    ["rail: window widened → right-hand column painted", "rail"],
  ];
  for (const [label, key] of actions) {
    const values = measured.map((r) => r[key]);
    const floors = floor.map((r) => r[key]);
    const cells = [median(values), Math.min(...values), Math.max(...values), median(floors)].map(number);
    out.push(columns(label, ...cells, (median(values) / Math.max(median(floors), 1)).toFixed(2)));
  }
  console.log(out.join("\n"));
}

async function measureSize(entries) {
  const home = makeHome(`periods-${entries}`);
  try {
    const root = path.join(home.journals, "journal");
    progress(`${entries} entries: generating the journal`);
    execFileSync(generator, [root, String(entries)]);
    const keys = shown(root);
    const floorRoot = path.join(home.journals, "floor");
    floorJournal(root, keys.files, floorRoot);
    const app = await within("the program's first start", launch(home), 60000);
    try {
      const results = {};
      for (const [name, folder] of [
        ["floor", floorRoot],
        ["journal", root],
      ]) {
        const session = await openJournal(app, folder, 30000 + entries * 3);
        results[name] = [];
        // The first repetition warms the page's code for this journal and is not counted.
        for (let run = 0; run <= runs; run++) {
          progress(`${entries} entries, ${name}: repetition ${run} of ${runs}${run ? "" : " (warm-up)"}`);
          const measured = await repetition(session, keys);
          if (run) results[name].push(measured);
        }
      }
      printSize(entries, keys, results.journal, results.floor);
    } finally {
      await within("the program's exit", app.quit(), 20000).catch(() => {});
    }
  } finally {
    await stopOwnChildren();
    fs.rmSync(home.dir, { recursive: true, force: true });
  }
}

for (const signal of ["SIGINT", "SIGTERM"]) {
  process.on(signal, () => void stopOwnChildren().finally(() => process.exit(130)));
}
console.log(
  `Periods benchmark: ${process.env.LUMETH_BINARY ?? "build/lumeth-day"} under Xvfb through WebKitWebDriver; ` +
    "ms from the click to the painted frame",
);
for (const entries of sizes) await measureSize(entries);
