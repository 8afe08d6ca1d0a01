// What the user waits for on the Today page of a generated journal, from the event to the
// painted frame: drawing Today for a date opened from search, opening the focus view from the
// day plan and minimizing it back to Today, starring a task (the host's write included) and
// moving one day forward with the header's chevron. The floor, in the
// same run and the same program: the same actions in a journal that holds only the days and
// tasks those pages show, so that the page draws the same rows.
// Usage: node bench/today_bench.mjs [ENTRIES...]   (default 50000; runs $LUMETH_BINARY,
// default build/lumeth-day, $LUMETH_TODAY_RUNS repetitions per journal, default 5, and fills
// each journal with $LUMETH_GENERATE, default build/bench/lumeth_generate)
import fs from "node:fs";
import path from "node:path";
import { measurePages } from "./page_runs.mjs";
import { field, progress, settleMs, timedClick } from "./window/floored.mjs";
import { byText, click, type } from "./window/ui.mjs";
import { poll, sleep } from "./window/wait.mjs";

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
const rows = "document.querySelectorAll('main .task').length";
const stars = "document.querySelectorAll('main .task button.gold').length";
const written = `window.__bench.calls.some((c) => c.cmd === "write" && c.replied !== null && c.sent >= window.__bench.run.start)`;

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

await measurePages({
  name: "Today",
  tag: "today",
  least: 100,
  runsVariable: "LUMETH_TODAY_RUNS",
  pick: chooseDay,
  repetition,
  describe: (entries, day) =>
    `${entries} entries; ${day.date}: ${day.tasks} tasks (${day.mains} starred), ${day.next}: ${day.nextTasks}`,
  actions: [
    ["draw: click on the day in search → Today painted", "draw"],
    ["focus: click on the plan's Фокус → view painted", "focus"],
    ["minimize: click on Свернуть таймер → Today", "minimize"],
    ["star: click on a task's star → row and write", "star"],
    ["forward: click on the next-day chevron → painted", "forward"],
  ],
});
