// What the page benchmarks share: a generated journal measured against a floor journal of only
// the files the measured pages show, in one program, each after a warm-up repetition.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { launch, makeHome, queueChoices } from "../../e2e/lib/app.mjs";
import { measure, prepare } from "./page.mjs";
import { stopOwnChildren } from "../../e2e/lib/processes.mjs";
import { byText, click, clickElement, element } from "./ui.mjs";
import { poll, sleep, within } from "./wait.mjs";
import { median } from "./median.mjs";

export const settleMs = 1000; // lets a save's own change event and the garbage collector pass
export const progress = (text) => process.stderr.write(`${text}\n`);

/** A front-matter field's value as written in an entry file's text. */
export const field = (text, name) => new RegExp(`^${name}: "?([^"\\n]*)"?$`, "m").exec(text)?.[1] ?? "";

/** The program restarted on the welcome screen, then the journal opened through the chooser. */
export async function openJournal(app, root, timeout) {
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

export async function timedClick(session, what, xpath, condition) {
  const target = await element(session, xpath);
  return measure(session, what, { kind: "click", condition, trigger: () => clickElement(session, target) });
}

const number = (value) => (Math.abs(value) >= 100 ? value.toFixed(0) : value.toFixed(1));
const columns = (label, ...cells) =>
  `  ${label.padEnd(50)}${cells.map((cell, i) => String(cell).padStart([9, 8, 8, 9, 8][i])).join("")}`;

/** The table of one size: per action [label, key], median, min, max, the floor's median, ratio. */
export function printTable(heading, actions, measured, floor) {
  const out = [
    "",
    heading,
    columns("ms (the page's clock counts whole milliseconds)", "median", "min", "max", "floor", "ratio"),
  ];
  for (const [label, key] of actions) {
    const values = measured.map((r) => r[key]);
    const floors = floor.map((r) => r[key]);
    const cells = [median(values), Math.min(...values), Math.max(...values), median(floors)].map(number);
    out.push(columns(label, ...cells, (median(values) / median(floors)).toFixed(2)));
  }
  console.log(out.join("\n"));
}

/**
 * Generates a journal of `entries`, lets `pick` choose what the pages show (an object with the
 * `files` to copy into the floor journal), then runs `repetition(session, picked)` on the floor
 * and on the journal, and hands both lists of results to `print(picked, journal, floor)`.
 */
export async function againstFloor({ tag, entries, generator, runs, pick, repetition, print }) {
  const home = makeHome(`${tag}-${entries}`);
  try {
    const root = path.join(home.journals, "journal");
    progress(`${entries} entries: generating the journal`);
    execFileSync(generator, [root, String(entries)]);
    const picked = pick(root);
    const floorRoot = path.join(home.journals, "floor");
    for (const file of picked.files) {
      const to = path.join(floorRoot, path.relative(root, file));
      fs.mkdirSync(path.dirname(to), { recursive: true });
      fs.copyFileSync(file, to);
    }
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
          const measured = await repetition(session, picked);
          if (run) results[name].push(measured);
        }
      }
      print(picked, results.journal, results.floor);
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
