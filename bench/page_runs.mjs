// What the page benchmarks' command lines share: the journal sizes from the arguments, the
// repetitions from the environment, the heading, and for each size a run against the floor and
// its table.
import path from "node:path";
import { repo } from "../e2e/lib/app.mjs";
import { againstFloor, printTable } from "./window/floored.mjs";

/**
 * Measures each size (the arguments, default 50000, each at least `least`) against its floor,
 * $`runsVariable` repetitions (default 5) in a journal that $LUMETH_GENERATE (default
 * build/bench/lumeth_generate) fills. `pick` and `repetition` are againstFloor's; each size's
 * table is headed by `describe(entries, picked)` and lists the `actions` ([label, key]).
 */
export async function measurePages({ name, tag, least, runsVariable, pick, repetition, describe, actions }) {
  const sizes = process.argv.length > 2 ? process.argv.slice(2).map(Number) : [50000];
  if (sizes.some((size) => !Number.isInteger(size) || size < least))
    throw new Error(`sizes are whole numbers of entries, at least ${least}`);
  const runs = Number(process.env[runsVariable] ?? 5);
  if (!Number.isInteger(runs) || runs < 1) throw new Error(`${runsVariable} is a whole number of runs, at least 1`);
  const generator = process.env.LUMETH_GENERATE ?? path.join(repo, "build/bench/lumeth_generate");
  console.log(
    `${name} benchmark: ${process.env.LUMETH_BINARY ?? "build/lumeth-day"} under Xvfb through WebKitWebDriver; ` +
      "ms from the click to the painted frame",
  );
  for (const entries of sizes) {
    await againstFloor({
      tag,
      entries,
      generator,
      runs,
      pick,
      repetition,
      print: (picked, journal, floor) => {
        const title =
          `${describe(entries, picked)}; ${runs} repetitions after a warm-up; ` +
          `floor: a journal of the ${picked.files.length} files those pages show`;
        printTable(title, actions, journal, floor);
      },
    });
  }
}
