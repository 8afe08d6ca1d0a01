// A bounded soak of the real window: random steps of a user (saves in the editor, done and undo,
// navigation, search, quick capture, a reload, a save refused after an outside edit) mixed with another
// program's edits, renames, deletes and new files in the journal folder. After every step, once
// the page has settled, what the page holds and shows must equal the disk. The resident memory
// of the host and of its web process is sampled throughout; the slope after the warm-up is the
// least-squares trend in MB per hour.
// Usage: node bench/soak.mjs [MINUTES] [ENTRIES] [SEED]   (default 30 minutes, 1000 entries,
// seed 1; runs $LUMETH_BINARY, default build/lumeth-day, on a journal made by $LUMETH_GENERATE,
// default build/bench/lumeth_generate)
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { launch, makeHome, queueChoices, repo } from "../e2e/lib/app.mjs";
import { chord, CTRL } from "../e2e/lib/keys.mjs";
import { stopChildrenOnSignal, stopOwnChildren } from "../e2e/lib/processes.mjs";
import { seeded } from "../e2e/lib/random.mjs";
import { byText, click } from "./window/ui.mjs";
import { poll, sleep } from "./window/wait.mjs";
import { prepareNotes, recover, soakContext, startDay, steps } from "./soak/actions.mjs";
import { compare } from "./soak/check.mjs";
import { recordHeld, settled } from "./soak/held.mjs";
import { sample, slope } from "./soak/memory.mjs";

stopChildrenOnSignal();

const minutes = Number(process.argv[2] ?? 30);
const entries = Number(process.argv[3] ?? 1000);
const seed = Number(process.argv[4] ?? 1);
if (!(minutes > 0) || !Number.isInteger(entries) || entries < 100)
  throw new Error("usage: soak.mjs [MINUTES] [ENTRIES] [SEED]");
const generator = process.env.LUMETH_GENERATE ?? path.join(repo, "build/bench/lumeth_generate");
const progress = (text) => process.stderr.write(`${text}\n`);
// Longer than the page's debounce of change events and the refresh that follows it.
const debounceMs = Number(
  /debounceMs = (\d+)/.exec(fs.readFileSync(path.join(repo, "ui/foundation/refresh.ts"), "utf8"))[1],
);
const quietMs = debounceMs + 250;
// A difference that lasts this long after the page settled is a mismatch; a shorter one was late.
const graceMs = 5000;
const sampleEveryMs = 15000;
const warmUpMs = Math.min(5 * 60000, minutes * 60000 * 0.2);

const home = makeHome("soak");
const root = path.join(home.journals, "journal");
execFileSync(generator, [root, String(entries)]);
prepareNotes(root);
const random = seeded(seed);
const totalWeight = steps.reduce((sum, step) => sum + step.weight, 0);
function pickStep() {
  let left = random(totalWeight);
  return steps.find((step) => (left -= step.weight) < 0);
}

const counts = Object.fromEntries(steps.map((step) => [step.name, 0]));
const tally = { steps: 0, mismatches: 0, late: 0, failed: 0, reports: [] };
const report = (text) => tally.reports.length < 20 && tally.reports.push(`step ${tally.steps}: ${text}`);

const briefly = (found) => found.slice(0, 5).join("; ") + (found.length > 5 ? `; and ${found.length - 5} more` : "");

// Once the page has settled: equal at once, equal within the grace (late), or a mismatch.
async function checkStep(s, name) {
  await settled(s, quietMs, Date.now());
  const first = await compare(s, root);
  let found = first;
  const deadline = Date.now() + graceMs;
  while (found.length && Date.now() < deadline) {
    await sleep(250);
    found = await compare(s, root);
  }
  if (found.length) {
    tally.mismatches++;
    report(`after ${name}: ${briefly(found)}`);
    // Read the whole journal again, so that one lost change is counted once.
    await s.keys(chord(CTRL, "r"));
    await settled(s, quietMs);
  } else if (first.length) {
    tally.late++;
    report(`late after ${name}: ${briefly(first)}`);
  }
}

function print(start, samples) {
  const ran = (Date.now() - start) / 60000;
  const trend = (key) =>
    `${samples[0][key].toFixed(1)} → ${samples.at(-1)[key].toFixed(1)} MB, ` +
    `slope ${slope(samples, start + warmUpMs, key).toFixed(1)} MB/h`;
  // About one sample in ten, to tell a steady climb from noise.
  const course = samples.filter((_, i) => i % Math.max(1, Math.round(samples.length / 10)) === 0);
  const at = (sample) =>
    `${((sample.at - start) / 60000).toFixed(0)} min ${sample.host.toFixed(0)}/${sample.web.toFixed(0)}`;
  console.log(`soak of the real window: ${ran.toFixed(1)} min on a journal of ${entries} entries, seed ${seed}`);
  console.log(
    `  steps ${tally.steps} (${(tally.steps / ran).toFixed(1)} per minute), mismatches ${tally.mismatches}, ` +
      `late but equal ${tally.late}, failed steps ${tally.failed}`,
  );
  for (const [name, count] of Object.entries(counts)) console.log(`    ${name.padEnd(36)}${String(count).padStart(6)}`);
  console.log(`  memory, ${samples.length} samples, slope after the first ${(warmUpMs / 60000).toFixed(0)} min:`);
  console.log(`    host        ${trend("host")}`);
  console.log(`    web process ${trend("web")}`);
  console.log(`    host/web MB at: ${course.map(at).join(", ")}`);
  for (const text of tally.reports) console.log(`  ${text}`);
}

const app = await launch(home);
try {
  const ctx = soakContext(app, root, random);
  const s = app.session;
  const port = new URL(s.base).port;
  await recordHeld(s);
  queueChoices(home, root);
  await click(s, byText("Открыть свой дневник…"));
  await poll("the workspace", () => s.execute("return !!document.querySelector('.workspace')"), 60000);
  await startDay(ctx);
  const samples = [];
  const start = Date.now();
  while (Date.now() < start + minutes * 60000) {
    const step = pickStep();
    tally.steps++;
    counts[step.name]++;
    const seen = await (async () => step.run(ctx))().catch(async (error) => {
      tally.failed++;
      report(`${step.name} failed: ${error.message}`);
      if (tally.failed <= 3) report(`screenshot ${await s.screenshot(`soak-failed-${tally.failed}`).catch(() => "")}`);
      await recover(ctx);
    });
    if (seen) {
      tally.mismatches++;
      report(`${step.name}: ${seen}`);
    }
    await checkStep(s, step.name);
    if (Date.now() - (samples.at(-1)?.at ?? 0) >= sampleEveryMs) sample(port, samples);
    if (tally.steps % 100 === 0) {
      progress(`${tally.steps} steps, ${tally.mismatches} mismatches, ${tally.failed} failed`);
    }
  }
  await s.screenshot("soak-end");
  print(start, samples);
  process.exitCode = tally.mismatches || tally.failed ? 1 : 0;
} finally {
  await app.quit();
  await stopOwnChildren();
  fs.rmSync(home.dir, { recursive: true, force: true });
}
