// What the user waits for on the Today page of a generated journal, from the event to the
// painted frame: drawing Today for a date opened from search, opening the focus view from the
// day plan and minimizing it back to Today, starring a task (the host's write included) and
// moving one day forward with the header's chevron. The floor, in the
// same run and the same program: the same actions in a journal that holds only the days and
// tasks those pages show, so that the page draws the same rows.
// Usage: node bench/today_bench.mjs [ENTRIES...]   (default 50000; runs $LUMETH_BINARY,
// default build/lumeth-day, $LUMETH_TODAY_RUNS repetitions per journal, default 5, and fills
// each journal with $LUMETH_GENERATE, default build/bench/lumeth_generate)
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { launch, makeHome, queueChoices, repo } from "../e2e/lib/app.mjs";
import { measure, prepare } from "./window/page.mjs";
import { stopOwnChildren } from "./window/processes.mjs";
import { byText, click, clickElement, element, type } from "./window/ui.mjs";
import { poll, sleep, within } from "./window/wait.mjs";

const sizes = process.argv.length > 2 ? process.argv.slice(2).map(Number) : [50000];
if (sizes.some((size) => !Number.isInteger(size) || size < 100))
  throw new Error("sizes are whole numbers of entries, at least 100");
const runs = Number(process.env.LUMETH_TODAY_RUNS ?? 5);
if (!Number.isInteger(runs) || runs < 1) throw new Error("LUMETH_TODAY_RUNS is a whole number of runs, at least 1");
const generator = process.env.LUMETH_GENERATE ?? path.join(repo, "build/bench/lumeth_generate");
const settleMs = 1000; // lets a save's own change event and the garbage collector pass
const progress = (text) => process.stderr.write(`${text}\n`);

const field = (text, name) => new RegExp(`^${name}: "?([^"\\n]*)"?$`, "m").exec(text)?.[1] ?? "";

function entriesOf(root, folder) {
  const dir = path.join(root, folder);
  return fs
    .readdirSync(dir)
    .filter((name) => name.endsWith(".md"))
    .map((name) => ({ name, file: path.join(dir, name), text: fs.readFileSync(path.join(dir, name), "utf8") }));
}

function nextDay(date) {
  const moment = new Date(`${date}T12:00:00Z`);
  moment.setUTCDate(moment.getUTCDate() + 1);
  return moment.toISOString().slice(0, 10);
}

/**
 * The open day with a file, the most tasks on its plan, one of them not done, and room for one
 * more star, whose next day is open and planned too: {date, next, tasks, nextTasks, mains, days, files}.
 */
function chooseDay(root) {
  const days = new Map(entriesOf(root, "Дни").map((day) => [day.name.replace(/\.md$/, ""), day]));
  const active = entriesOf(root, "Дела").filter((task) => field(task.text, "archived") !== "yes");
  const onDay = (date) => active.filter((task) => field(task.text, "date") === date);
  const open = (date) => field(days.get(date)?.text ?? "", "closed") !== "yes";
  let best = null;
  for (const [date, day] of days) {
    if (!open(date)) continue;
    const tasks = onDay(date);
    const mains = tasks.filter((task) => field(task.text, "main") === "yes").length;
    const next = nextDay(date);
    const later = onDay(next);
    const undone = tasks.some((task) => field(task.text, "done") !== "yes");
    if (mains >= 3 || mains === tasks.length || !undone || !open(next) || !later.length) continue;
    if (!best || tasks.length > best.tasks.length) best = { date, next, day, tasks, later, mains };
  }
  if (!best) throw new Error(`no open day in ${root} has tasks, room for a star and a planned next day`);
  const files = [best.day, days.get(best.next), ...best.tasks, ...best.later].filter(Boolean).map((e) => e.file);
  return { ...best, tasks: best.tasks.length, nextTasks: best.later.length, files };
}

/** A journal holding only the given files, in their folders. */
function floorJournal(root, files, target) {
  for (const file of files) {
    const to = path.join(target, path.relative(root, file));
    fs.mkdirSync(path.dirname(to), { recursive: true });
    fs.copyFileSync(file, to);
  }
}

const rows = "document.querySelectorAll('main .task').length";
const stars = "document.querySelectorAll('main .task button.gold').length";
const written = `window.__bench.calls.some((c) => c.cmd === "write" && c.replied !== null && c.sent >= window.__bench.run.start)`;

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
  await sleep(settleMs);
  return session;
}

async function timedClick(session, what, xpath, condition) {
  const target = await element(session, xpath);
  return measure(session, what, { kind: "click", condition, trigger: () => clickElement(session, target) });
}

/** The focus view opened from the day plan and minimized: {focus, minimize}; the timer is then stopped. */
async function focusAndBack(session, day) {
  const focus = await timedClick(
    session,
    "the focus view",
    "//main//button[normalize-space(.)='Фокус']",
    "!!document.querySelector('section.focus .figure') && !document.querySelector('.workspace')",
  );
  await sleep(settleMs);
  const minimize = await timedClick(
    session,
    "minimizing the timer",
    byText("Свернуть таймер"),
    `!!document.querySelector('.workspace') && ${rows} === ${day.tasks}`,
  );
  await sleep(settleMs);
  // Stopped outside the timing, so that every repetition starts a fresh timer.
  await click(session, "//aside//button[starts-with(normalize-space(.), 'Фокус ·')]");
  await click(session, byText("Остановить таймер"));
  await poll("the timer stopped", () =>
    session.execute(`return !document.querySelector('section.focus') && ${rows} === ${day.tasks}`),
  );
  await sleep(settleMs);
  return { focus, minimize };
}

/**
 * One repetition on the open journal: {draw, focus, minimize, star, forward} in ms from the
 * click to the frame.
 */
async function repetition(session, day) {
  await click(session, "//header/button[@aria-label='Сегодня']");
  await click(session, "//header/button[@aria-label='Поиск']");
  await type(session, "//dialog//input[@placeholder='Поиск по папке']", day.date);
  // The results of the last key are drawn before the timed click.
  await sleep(settleMs);
  const dayRow = `//dialog//button[contains(@class,'wide') and .//span[starts-with(normalize-space(.), ${JSON.stringify(day.date)})]]`;
  const draw = await timedClick(
    session,
    `Today for ${day.date}`,
    dayRow,
    `!document.querySelector('dialog[open]') && ${rows} === ${day.tasks} && ${stars} === ${day.mains}`,
  );
  await sleep(settleMs);
  const focused = await focusAndBack(session, day);

  const unstarred =
    "(//main//div[contains(@class,'task')]//button[@aria-label='Главное' and @aria-pressed='false'])[1]";
  const title = await session.execute(
    `return document.evaluate(arguments[0], document, null, 9, null).singleNodeValue
       .closest('.task').querySelector('.taskname').textContent`,
    unstarred,
  );
  const star = await timedClick(session, "starring a task", unstarred, `${written} && ${stars} === ${day.mains + 1}`);
  await sleep(settleMs);
  // Put back outside the timing, so that every repetition stars the same task.
  await session.execute(
    `[...document.querySelectorAll('main .task')]
       .find((row) => row.querySelector('.taskname').textContent === arguments[0])
       .querySelector("button[aria-label='Главное']").click()`,
    title,
  );
  await poll("the star taken back", () => session.execute(`return ${stars} === ${day.mains}`));
  await sleep(settleMs);

  const heading = await session.execute("return document.querySelector('main h1').textContent");
  const forward = await timedClick(
    session,
    "one day forward",
    "//header/button[@aria-label='Вперёд']",
    `document.querySelector('main h1')?.textContent !== ${JSON.stringify(heading)} && ${rows} === ${day.nextTasks}`,
  );
  await sleep(settleMs);
  const took = (measured) => measured.painted - measured.start;
  const measured = {
    draw: took(draw),
    focus: took(focused.focus),
    minimize: took(focused.minimize),
    star: took(star),
    forward: took(forward),
  };
  progress(`  ${JSON.stringify(measured)}, DOM mutations while drawing: ${draw.mutations}`);
  return measured;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const number = (value) => (Math.abs(value) >= 100 ? value.toFixed(0) : value.toFixed(1));
const columns = (label, ...cells) =>
  `  ${label.padEnd(46)}${cells.map((cell, i) => String(cell).padStart([9, 8, 8, 9, 8][i])).join("")}`;

function printSize(entries, day, measured, floor) {
  const out = [
    "",
    `${entries} entries; ${day.date}: ${day.tasks} tasks (${day.mains} starred), ${day.next}: ${day.nextTasks}; ` +
      `${runs} repetitions after a warm-up; floor: a journal of the ${day.files.length} files those pages show`,
    columns("ms (the page's clock counts whole milliseconds)", "median", "min", "max", "floor", "ratio"),
  ];
  const actions = [
    ["draw: click on the day in search → Today painted", "draw"],
    ["focus: click on the plan's Фокус → view painted", "focus"],
    ["minimize: click on Свернуть таймер → Today", "minimize"],
    ["star: click on a task's star → row and write", "star"],
    ["forward: click on the next-day chevron → painted", "forward"],
  ];
  for (const [label, key] of actions) {
    const values = measured.map((r) => r[key]);
    const floors = floor.map((r) => r[key]);
    const cells = [median(values), Math.min(...values), Math.max(...values), median(floors)].map(number);
    out.push(columns(label, ...cells, (median(values) / median(floors)).toFixed(2)));
  }
  console.log(out.join("\n"));
}

async function measureSize(entries) {
  const home = makeHome(`today-${entries}`);
  try {
    const root = path.join(home.journals, "journal");
    progress(`${entries} entries: generating the journal`);
    execFileSync(generator, [root, String(entries)]);
    const day = chooseDay(root);
    const floorRoot = path.join(home.journals, "floor");
    floorJournal(root, day.files, floorRoot);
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
          const measured = await repetition(session, day);
          if (run) results[name].push(measured);
        }
      }
      printSize(entries, day, results.journal, results.floor);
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
  `Today benchmark: ${process.env.LUMETH_BINARY ?? "build/lumeth-day"} under Xvfb through WebKitWebDriver; ` +
    "ms from the click to the painted frame",
);
for (const entries of sizes) await measureSize(entries);
