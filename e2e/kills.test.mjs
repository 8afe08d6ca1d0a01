// The real program killed with SIGKILL at random moments of its saves: a short run of the trials
// bench/kills.mjs runs a thousand times.
import { test } from "node:test";
import assert from "node:assert/strict";
import { runKillTrials } from "./lib/kill_trials.mjs";

test("a program killed during its saves loses no text, leaves no stranger's file and resumes", async () => {
  const trials = 30;
  const seed = Date.now() % 100000;
  const result = await runKillTrials({ trials, seed });
  assert.deepEqual(result.problems, [], `seed ${seed}`);
  assert.equal(result.trials, trials);
  assert.equal(result.kills, trials);
  // Most kills fall while the host holds a batch, not between two.
  assert.ok(result.inFlight > trials / 2, `only ${result.inFlight} kills came with a write in flight`);
});
