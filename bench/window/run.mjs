// One run in a program started afresh: start-up, opening, the focus refresh, the interactions
// and memory, each timed from the event to the frame that shows its outcome.
import { queueChoices } from "../../e2e/lib/app.mjs";
import { readAndHash, staticPage } from "./floors.mjs";
import { otherWindow } from "./focus.mjs";
import { mainThreadWatch } from "./mainThread.mjs";
import { retitle } from "./note.mjs";
import { callsSince, firstPaint, measure, parseFloor, prepare, startAt } from "./page.mjs";
import { programProcesses, rssMB } from "../../e2e/lib/processes.mjs";
import {
  byText,
  click,
  clickElement,
  element,
  listAllPages,
  noteRow,
  pageHeading,
  showPage,
  sidebarButton,
  type,
} from "./ui.mjs";
import { poll, sleep, within } from "./wait.mjs";

const searchWord = "пробежать"; // only goal titles hold it
export const settleMs = 1000; // lets a save's own change event and the garbage collector pass
// WebKit lets go of the host's JavaScript context that carried the replies across after 10 s
// without use, and with it the strings they left there (a large answer is fetched and leaves none).
export const settledMs = 15000;

async function memory(port) {
  const pids = await poll("the program's processes", async () => programProcesses(port), 10000);
  return { host: rssMB(pids.host), web: rssMB(pids.web) };
}

/** How long the first `cmd` call during the measurement took from its sending to its answer. */
async function hostPart(session, measured, cmd) {
  const call = (await callsSince(session, measured.start)).find((c) => c.cmd === cmd && c.replied !== null);
  if (!call) throw new Error(`no answered ${cmd} call during the measurement`);
  return call.replied - call.sent;
}

async function timedClick(session, what, xpath, condition, timeout) {
  const target = await element(session, xpath);
  return measure(session, what, { kind: "click", condition, trigger: () => clickElement(session, target), timeout });
}

// The previous program forgets the journal, so that the next one starts on the welcome screen.
async function startUp(app, driver, floorPage) {
  if (app.session) {
    const closed = await app.session.invoke("choose", { mode: "close" });
    if (closed.err) throw new Error(`closing the journal: ${closed.err}`);
    await within("the program's exit", app.close(), 20000);
  }
  const staticFloor = floorPage ? await staticPage(driver.base, floorPage.browser, floorPage.file) : null;
  const spawned = Date.now();
  const session = await within("the program's start", app.open(), 60000);
  await poll("the welcome screen", () => session.execute("return !!document.querySelector('.welcome h1')"));
  const painted = await firstPaint((script) => session.execute(script));
  await prepare(session);
  return {
    session,
    staticFloor,
    startup: { start: painted.paint - spawned, paint: painted.paint - painted.navigation },
  };
}

async function focusRefresh(session, timeout) {
  const loaded = `window.__bench.run.start !== null &&
    window.__bench.calls.some((c) => c.cmd === "load" && c.replied !== null && c.sent >= window.__bench.run.start)`;
  const focus = await measure(session, "the focus refresh", {
    kind: "manual",
    condition: loaded,
    trigger: () =>
      session.execute(
        `window.__bench.run.start = window.__bench.clock();
        window.dispatchEvent(new FocusEvent("blur"));
        window.dispatchEvent(new FocusEvent("focus"));`,
      ),
    timeout,
  });
  return { ...focus, host: await hostPart(session, focus, "load") };
}

// Long enough for a second load that one focus-in set off to have been sent.
const afterFocusMs = 1500;

/**
 * The refresh on a real focus-in of the X window, timed from just before the focus moves back
 * to the painted frame; with the loads it set off and the focus events the page got.
 */
async function realFocusRefresh(app, session, timeout) {
  const other = await otherWindow(app);
  try {
    other.away();
    await sleep(settleMs);
    const loaded = `window.__bench.run.start !== null &&
      window.__bench.calls.some((c) => c.cmd === "load" && c.replied !== null && c.sent >= window.__bench.run.start)`;
    const focus = await measure(session, "the refresh on an X focus-in", {
      kind: "manual",
      condition: loaded,
      trigger: async () => {
        const at = Date.now();
        await session.execute(
          `const bench = window.__bench;
          bench.focusEvents = 0;
          addEventListener("focus", (event) => {
            if (event.target !== window) return;
            bench.focusEvents += 1;
            bench.run.start ??= arguments[0];
          }, { capture: true });`,
          at,
        );
        other.back();
      },
      timeout,
    });
    await sleep(afterFocusMs);
    const seen = await session.execute(
      `return { loads: window.__bench.calls.filter((c) => c.cmd === "load" && c.sent >= arguments[0]).length,
        events: window.__bench.focusEvents }`,
      focus.start,
    );
    return { ...focus, host: await hostPart(session, focus, "load"), ...seen };
  } finally {
    other.close();
  }
}

async function search(session) {
  await click(session, "//header/button[@aria-label='Поиск']");
  const field = await element(session, "//dialog//input[@placeholder='Поиск по папке']");
  const keys = [];
  for (let i = 0; i < searchWord.length; i++) {
    const key = searchWord[i];
    const typed = searchWord.slice(0, i + 1);
    const measured = await measure(session, `search key ${i + 1}`, {
      kind: "keydown",
      condition: `document.querySelector("dialog[open] input")?.value === ${JSON.stringify(typed)}`,
      trigger: () => session.call("POST", `/element/${field}/value`, { text: key }),
      // The results may be drawn a while after the field while typing.
      quiet: 400,
    });
    keys.push({ key, ...measured });
  }
  await click(session, "//dialog//button[@aria-label='Закрыть']");
  await poll("search to close", () => session.execute("return !document.querySelector('dialog[open]')"));
  return keys;
}

/**
 * Measures one run in a program started afresh through the harness's WebKitWebDriver
 * (`driver`: {base, port}). `note` is {file, title}: the note the run saves and edits; its
 * title is updated. The program is left showing the open journal.
 */
export async function measureRun(app, { driver, root, entries, note, floorPage, run }) {
  const openTimeout = 30000 + entries * 3;
  const { session, staticFloor, startup } = await startUp(app, driver, floorPage);
  await sleep(settleMs);
  const welcome = await memory(driver.port);

  const mainThread = mainThreadWatch(app);
  await mainThread.watch();
  queueChoices(app.home, root);
  const open = await timedClick(
    session,
    "the opening",
    byText("Открыть свой дневник…"),
    "!!document.querySelector('.workspace')",
    openTimeout,
  );
  open.mainThread = await mainThread.stop();
  open.host = await hostPart(session, open, "choose");
  await sleep(settleMs);
  const opened = await memory(driver.port);
  await sleep(settledMs - settleMs);
  const settled = await memory(driver.port);
  await sleep(settleMs);
  const focus = await focusRefresh(session, openTimeout);
  await sleep(settleMs);
  const realFocus = await realFocusRefresh(app, session, openTimeout);

  // After the focus refresh: a listing of its own, this floor is the base the page's next
  // difference would have started from.
  const floor = { read: readAndHash(root), parse: await within("the parse floor", parseFloor(session), openTimeout) };
  if (floor.parse.files !== floor.read.files)
    throw new Error(`the host lists ${floor.parse.files} entries, the folder holds ${floor.read.files}`);

  await listAllPages(session);
  const notes = await timedClick(session, "opening Notes", sidebarButton("Заметки"), pageHeading("Заметки"));
  const archive = await timedClick(session, "opening the Archive", sidebarButton("Архив"), pageHeading("Архив"));
  await showPage(session, "Заметки");
  const editor = await timedClick(
    session,
    "opening the editor",
    noteRow(note.title),
    "!!document.querySelector('dialog[open] .form')",
  );
  note.title = `Замер окна ${run + 1}, сохранено`;
  await type(session, "//dialog//input[@placeholder='Название']", note.title);
  const save = await timedClick(
    session,
    "saving",
    byText("Сохранить"),
    "!document.querySelector('dialog[open]') && !!document.querySelector('.toast')?.textContent.includes('Сохранено')",
  );
  save.host = await hostPart(session, save, "write");
  await sleep(settleMs);

  note.title = `Замер окна ${run + 1}, правка снаружи`;
  const edit = await measure(session, "an outside edit", {
    kind: "manual",
    condition: `!!document.querySelector("main")?.textContent.includes(${JSON.stringify(note.title)})`,
    trigger: async () => {
      const start = Date.now();
      retitle(note.file, note.title);
      await startAt(session, start);
    },
  });
  await sleep(settleMs);
  const keys = await search(session);
  return {
    startup,
    staticPage: staticFloor,
    open,
    floor,
    focus,
    realFocus,
    notes,
    archive,
    editor,
    save,
    edit,
    keys,
    memory: { welcome, opened, settled },
  };
}
