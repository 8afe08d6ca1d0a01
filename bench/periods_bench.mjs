// What the user waits for on the longer view of a generated journal, from the click to the
// painted frame: the week page (its strip, journal lines and tasks that keep moving), the week
// before it by the chevron, the season, the year and the projects pages, and the right-hand
// column appearing when the window widens. The floor, in the same run and the same program:
// the same actions in a journal that holds only the files those pages show, so that every page
// draws the same rows.
// Usage: node bench/periods_bench.mjs [ENTRIES...]   (default 50000; runs $LUMETH_BINARY,
// default build/lumeth-day, $LUMETH_PERIODS_RUNS repetitions per journal, default 5, and fills
// each journal with $LUMETH_GENERATE, default build/bench/lumeth_generate)
import fs from "node:fs";
import path from "node:path";
import { measurePages } from "./page_runs.mjs";
import { field, progress, settleMs, timedClick as clicked } from "./window/floored.mjs";
import { measure } from "./window/page.mjs";
import { click, listAllPages, sidebarButton, type } from "./window/ui.mjs";
import { poll, sleep } from "./window/wait.mjs";

// The generated journal's last days: the day in view is a Wednesday of its last full week.
const day = "2026-02-25";
const monday = "2026-02-23";
const before = "2026-02-16";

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
const heading = (text) => `document.querySelector('main h1')?.textContent === ${JSON.stringify(text)}`;
const strips = "document.querySelectorAll('.week button').length";

async function timedClick(session, what, xpath, condition) {
  const run = await clicked(session, what, xpath, condition);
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

await measurePages({
  name: "Periods",
  tag: "periods",
  least: 1000,
  runsVariable: "LUMETH_PERIODS_RUNS",
  pick: shown,
  repetition: async (session, keys) => {
    await listAllPages(session);
    return repetition(session, keys);
  },
  describe: (entries, keys) =>
    `${entries} entries; day in view ${day}: ${keys.days} days in its week, ${keys.moving} tasks moved twice, ` +
    `${keys.projects} active projects`,
  actions: [
    ["week: click on «Неделя» → week page painted", "week"],
    ["earlier: click on the chevron → week before painted", "earlier"],
    ["season: click on «Сезон» → season page painted", "season"],
    ["year: click on «Год» → year page painted", "year"],
    ["projects: click on «Проекты» → list painted", "projects"],
    ["rail: window widened → right-hand column painted", "rail"],
  ],
});
