// The real program killed with SIGKILL at random moments while the page sends it batches to
// write, then started again on the same journal. One Xvfb, session bus and WebKitWebDriver serve
// every trial; only the program and its WebDriver session start afresh.
import fs from "node:fs";
import path from "node:path";
import { launch, makeHome, queueChoices } from "./app.mjs";
import { KillJournal } from "./kill_journal.mjs";
import { alive, programProcesses } from "./processes.mjs";
import { seeded } from "./random.mjs";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function gone(pid, timeout) {
  const end = Date.now() + timeout;
  while (alive(pid)) {
    if (Date.now() > end) return false;
    await sleep(5);
  }
  return true;
}

// The page opens the remembered journal by itself, then this run resumes it for a token of its own.
async function restart(app, root) {
  await app.close();
  const session = await app.open();
  await session.waitFor("the journal in the window", "return !!document.querySelector('.workspace')", 10000);
  const opened = await session.invoke("choose", { mode: "resume" });
  return opened.ok && opened.ok.path !== root ? { err: `resumed ${opened.ok.path}` } : opened;
}

// Sends batch after batch until the kill, set off `delayMs` after the first, has struck.
// Answers whether a batch was unanswered at the kill, how many were stored, and the problems.
async function batchesUntilKilled(session, journal, token, host, delayMs) {
  const outcome = { killed: false, inFlight: false, confirmed: 0, problems: [] };
  const timer = setTimeout(() => {
    outcome.killed = true;
    try {
      process.kill(host, "SIGKILL");
    } catch {
      outcome.problems.push("the program had ended by itself");
    }
  }, delayMs);
  while (!outcome.killed) {
    const batch = journal.nextBatch();
    outcome.inFlight = true;
    const answer = await session.invoke("write", { token, files: batch }).catch(() => null);
    if (outcome.killed || !answer) break;
    outcome.inFlight = false;
    if (answer.err) {
      outcome.problems.push(`a save failed: ${answer.err}`);
      break;
    }
    outcome.confirmed++;
    outcome.problems.push(...journal.confirm(batch, answer.ok));
  }
  clearTimeout(timer);
  return outcome;
}

/**
 * Runs `trials` kills; the batches follow from `seed`, the kill falls 0 to `maxDelayMs` after
 * the batches begin. Before them, each opening of the journal must list the disk and take a
 * save. Answers the counts and the problems found.
 */
export async function runKillTrials({ trials, seed = 1, maxDelayMs = 150, progress = () => {} }) {
  const random = seeded(seed);
  const home = makeHome("kills");
  const journal = new KillJournal(path.join(home.journals, "journal"), random);
  journal.prepare();
  const counts = { trials: 0, kills: 0, inFlight: 0, confirmed: 0, problems: [] };
  const problem = (trial, text) => counts.problems.push(`trial ${trial}: ${text}`);
  const started = Date.now();
  const app = await launch(home);
  const port = new URL(app.session.base).port;
  const killedWeb = [];
  try {
    queueChoices(home, journal.root);
    let opened = await app.session.invoke("choose", { mode: "open" });
    for (let trial = 1; trial <= trials + 1; trial++) {
      if (!opened.ok) {
        problem(trial, `the journal did not open: ${opened.err}`);
        break;
      }
      for (const text of journal.listingProblems(opened.ok.files)) problem(trial, text);
      const first = journal.nextBatch();
      const stored = await app.session.invoke("write", { token: opened.ok.token, files: first });
      if (!stored.ok) problem(trial, `a save after the opening failed: ${stored.err}`);
      else for (const text of journal.confirm(first, stored.ok)) problem(trial, text);
      if (trial > trials || !stored.ok) break;

      const pids = programProcesses(port);
      if (!pids) throw new Error("the program's processes were not found");
      const run = await batchesUntilKilled(app.session, journal, opened.ok.token, pids.host, random(maxDelayMs + 1));
      for (const text of run.problems) problem(trial, text);
      if (!run.killed) break;
      counts.kills++;
      counts.inFlight += run.inFlight;
      counts.confirmed += run.confirmed;
      if (!(await gone(pids.host, 10000))) problem(trial, "the killed program did not end");
      for (const text of journal.check()) problem(trial, text);
      counts.trials = trial;

      // Its web process ends on its own once it finds the program gone.
      killedWeb.push({ pid: pids.web, at: Date.now() });
      for (const web of killedWeb.splice(0).filter((w) => alive(w.pid))) {
        if (Date.now() - web.at < 10000) killedWeb.push(web);
        else problem(trial, `the web process ${web.pid} outlived its killed program`);
      }
      opened = await restart(app, journal.root).catch((error) => ({ err: error.message }));
      if (trial % 50 === 0) progress(`${trial} trials, ${counts.problems.length} problems`);
    }
    for (const web of killedWeb) if (!(await gone(web.pid, 10000))) problem("end", `web process ${web.pid} stayed`);
  } finally {
    await app.quit();
    fs.rmSync(home.dir, { recursive: true, force: true });
  }
  return { ...counts, ms: Date.now() - started, temps: journal.temps.size, outcomes: journal.outcomes };
}
