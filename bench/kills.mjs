// The real program killed with SIGKILL at random moments of its saves, many times over: every
// trial checks the journal folder after the kill and that the program resumes it.
// Usage: node bench/kills.mjs [TRIALS] [SEED]   (default 1000 trials, seed 1; runs
// $LUMETH_BINARY, default build/lumeth-day)
import { runKillTrials } from "../e2e/lib/kill_trials.mjs";
import { stopChildrenOnSignal, stopOwnChildren } from "../e2e/lib/processes.mjs";

stopChildrenOnSignal();

const trials = Number(process.argv[2] ?? 1000);
const seed = Number(process.argv[3] ?? 1);
if (!Number.isInteger(trials) || trials < 1) throw new Error("TRIALS is a whole number, at least 1");

try {
  const result = await runKillTrials({ trials, seed, progress: (text) => process.stderr.write(`${text}\n`) });
  const minutes = result.ms / 60000;
  const { none, part, all } = result.outcomes;
  console.log(
    `kill trials of the real program: ${result.trials} trials, ${result.kills} kills, failures ${result.problems.length}; ` +
      `${(result.trials / minutes).toFixed(1)} trials per minute (${minutes.toFixed(1)} min)\n` +
      `  ${result.inFlight} kills with a write in flight; of the batch a kill cut short the disk held none ${none}, ` +
      `part ${part}, all ${all}\n` +
      `  ${result.confirmed} batches confirmed before a kill, ${result.temps} temporary files left by kills`,
  );
  for (const text of result.problems.slice(0, 20)) console.log(`  ${text}`);
  process.exitCode = result.problems.length || result.trials < trials ? 1 : 0;
} finally {
  await stopOwnChildren();
}
