// What the user waits for on the Inbox and in the evening of a generated journal holding
// 5,000 Inbox items, from the click to the painted frame: opening the Inbox page, letting the
// oldest item go (the host's write included) and finishing today's evening. The floor, in the
// same run and the same program: the same actions in a journal of only the files those pages
// show (the oldest Inbox items, today and its tasks), so that the pages draw the same rows.
// Usage: node bench/inbox_bench.mjs [ENTRIES...]   (default 50000; runs $LUMETH_BINARY,
// default build/lumeth-day, $LUMETH_INBOX_RUNS repetitions per journal, default 5, and fills
// each journal with $LUMETH_GENERATE, default build/bench/lumeth_generate)
import fs from "node:fs";
import path from "node:path";
import { measurePages } from "./page_runs.mjs";
import { field, progress, settleMs, timedClick } from "./window/floored.mjs";
import { byText, click, type } from "./window/ui.mjs";
import { poll, sleep } from "./window/wait.mjs";

const inboxSize = 5000;
const todayTasks = 6;

const pad = (n) => String(n).padStart(2, "0");
const now = new Date();
const today = `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;

const withoutField = (text, name) => text.replace(new RegExp(`^${name}: [^\\n]*\\n`, "m"), "");
const withField = (text, name, value) =>
  withoutField(text, name).replace("lumethday: 1\n", `lumethday: 1\n${name}: ${JSON.stringify(value)}\n`);

function tasksOf(root) {
  const dir = path.join(root, "Дела");
  return fs
    .readdirSync(dir)
    .filter((name) => name.endsWith(".md"))
    .map((name) => ({ file: path.join(dir, name), text: fs.readFileSync(path.join(dir, name), "utf8") }));
}

const isInbox = (task) => ["archived", "date", "project", "done"].every((name) => !field(task.text, name));
const isPlain = (task) =>
  field(task.text, "date") && ["archived", "project", "done"].every((n) => !field(task.text, n));

function rewrite(task, text) {
  task.text = text;
  fs.writeFileSync(task.file, text);
}

/**
 * Shapes the generated journal without changing its size: exactly 5,000 Inbox items, and
 * today with a day file and six tasks, two of them priorities. Returns the files those
 * pages show, for the floor.
 */
function shape(root) {
  const tasks = tasksOf(root);
  const inbox = tasks.filter(isInbox);
  const plain = tasks.filter(isPlain);
  for (const task of inbox.slice(inboxSize)) rewrite(task, withField(task.text, "date", field(task.text, "created")));
  for (const task of plain.slice(0, Math.max(0, inboxSize - inbox.length)))
    rewrite(task, withoutField(task.text, "date"));
  const onToday = tasks.filter(isPlain).slice(-todayTasks);
  onToday.forEach((task, index) => {
    const dated = withField(task.text, "date", today);
    rewrite(task, index < 2 ? withField(dated, "main", "yes") : withoutField(dated, "main"));
  });
  const dayFile = path.join(root, "Дни", `${today}.md`);
  fs.writeFileSync(
    dayFile,
    `---\nlumethday: 1\ncreated: "${today}"\ntitle: "${today}"\nuid: "00000000-0000-4000-8000-00000000b0b0"\n---\nСпокойный день`,
  );
  const items = tasks.filter(isInbox);
  if (items.length !== inboxSize) throw new Error(`the journal holds ${items.length} Inbox items`);
  // The oldest by creation date; twice the page's rows, whatever order the titles take.
  const oldest = [...items]
    .sort((a, b) => (field(a.text, "created") < field(b.text, "created") ? -1 : 1))
    .slice(0, 150);
  const anchor = path.join(root, "Сезоны", "Начало.md");
  return [
    dayFile,
    ...onToday.map((t) => t.file),
    ...oldest.map((t) => t.file),
    ...(fs.existsSync(anchor) ? [anchor] : []),
  ];
}

const rows = "document.querySelectorAll('main .task').length";
const boxTitle = "document.querySelector('main .box .wide')?.textContent";
const mainHas = (text) => `document.querySelector('main')?.innerText.includes(${JSON.stringify(text)})`;
const written = `window.__bench.calls.some((c) => c.cmd === "write" && c.replied !== null && c.sent >= window.__bench.run.start)`;

/** One repetition on the open journal: {open, process, evening} in ms from the click to the frame. */
async function repetition(session) {
  await click(session, "//header/button[@aria-label='Сегодня']");
  await sleep(settleMs);
  const open = await timedClick(
    session,
    "opening the Inbox",
    "//nav/button[contains(normalize-space(.), 'Входящие')]",
    `document.querySelector('main h1')?.textContent === 'Входящие' && ${rows} === 75 && !!(${boxTitle})`,
  );
  await sleep(settleMs);

  const oldest = await session.execute(`return ${boxTitle}`);
  const process = await timedClick(
    session,
    "letting the oldest item go",
    `//main//div[contains(@class,'box')]${byText("Отпустить")}`,
    `${written} && ${boxTitle} !== ${JSON.stringify(oldest)} && ${rows} === 75`,
  );
  // Brought back outside the timing, so that every repetition lets the same item go.
  await click(session, "//*[contains(@class,'toast')]//button[normalize-space(.)='Отменить']");
  await poll("the item brought back", () => session.execute(`return ${boxTitle} === arguments[0]`, oldest));
  await sleep(settleMs);

  await click(session, "//header/button[@aria-label='Сегодня']");
  await click(session, `//main${byText("Записать итог")}`);
  await type(session, "//dialog//textarea", "Ровный день");
  await sleep(settleMs);
  const evening = await timedClick(
    session,
    "finishing the evening",
    `//dialog${byText("Завершить день")}`,
    `${written} && !document.querySelector('dialog[open]') && ${mainHas("Изменить итог")}`,
  );
  // Reopened outside the timing, so that every repetition finishes an open day.
  await sleep(settleMs);
  await click(session, `//main${byText("Продолжить день")}`);
  await poll("the day reopened", () => session.execute(`return ${mainHas("Записать итог")}`));
  await sleep(settleMs);

  const took = (measured) => measured.painted - measured.start;
  const measured = { open: took(open), process: took(process), evening: took(evening) };
  progress(`  ${JSON.stringify(measured)}`);
  return measured;
}

await measurePages({
  name: "Inbox and evening",
  tag: "inbox",
  least: 10000,
  runsVariable: "LUMETH_INBOX_RUNS",
  pick: (root) => ({ files: shape(root) }),
  repetition: (session) => repetition(session),
  describe: (entries) => `${entries} entries, ${inboxSize} of them Inbox items, today with ${todayTasks} tasks`,
  actions: [
    ["open: click on Входящие → Inbox page painted", "open"],
    ["process: click on Отпустить → next item and write", "process"],
    ["evening: click on Завершить день → closed day", "evening"],
  ],
});
