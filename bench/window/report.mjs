// The table of one journal size: medians of the runs with their spread, floors and ratios.
import { pauseMs } from "./mainThread.mjs";
import { settleMs, settledMs } from "./run.mjs";
import { median } from "./median.mjs";

const number = (value) => (Math.abs(value) >= 100 ? value.toFixed(0) : value.toFixed(1));
const spread = (values) => `${number(Math.min(...values))}–${number(Math.max(...values))}`;
const memoryColumns = (label, ...cells) =>
  `  ${label.padEnd(40)}${cells.map((cell, i) => String(cell).padStart([9, 9, 9, 9, 9][i])).join("")}`;
const columns = (label, ...cells) =>
  `  ${label.padEnd(48)}${cells.map((cell, i) => String(cell).padStart([9, 14, 9, 8][i])).join("")}`;

/**
 * One line: the median and spread of `values`, and, with `floors` (one per run), the floor's
 * median and the median of the runs' ratios.
 */
function line(label, values, floors, note) {
  const ratios = floors && values.map((value, i) => value / floors[i]);
  const cells = [number(median(values)), spread(values)];
  if (floors) cells.push(number(median(floors)), median(ratios).toFixed(2));
  else if (note) cells.push("", "");
  const text = columns(label, ...cells);
  return note ? `${text}  ${note}` : text;
}

const took = (measured) => measured.painted - measured.start;

// Label, the value of a run, the floor of a run (or none), and a note.
function timings(runs, { files, chars, debounceMs, staticFloor }) {
  const mutations = runs.map((r) => r.focus.mutations).join(", ");
  const loads = runs.map((r) => `${r.realFocus.loads}/${r.realFocus.events}`).join(", ");
  return [
    ["start-up: spawn → welcome painted", (r) => r.startup.start, staticFloor && ((r) => r.staticPage.start)],
    ["  of which navigation start → first paint", (r) => r.startup.paint, staticFloor && ((r) => r.staticPage.paint)],
    ["open: click → workspace painted", (r) => took(r.open), (r) => r.floor.read.ms + r.floor.parse.ms],
    ["  of which the host's choose, sent → answered", (r) => r.open.host],
    ["  longest time between two frames meanwhile", (r) => r.open.gap, null, "goal < 50"],
    [
      "  host's main thread: longest answer meanwhile",
      (r) => r.open.mainThread.longest,
      null,
      `a bus property read ${pauseMs} ms after each answer; idle ${number(median(runs.map((r) => r.open.mainThread.idle)))}; goal < 50`,
    ],
    [`  floor: read + SHA-256 of ${files} files (node)`, (r) => r.floor.read.ms],
    [`  floor: JSON.parse of ${(chars / 1e6).toFixed(1)} M chars (page)`, (r) => r.floor.parse.ms],
    ["focus refresh, unchanged → painted", (r) => took(r.focus), null, `DOM mutations: ${mutations} (goal 0)`],
    ["  of which the host's load, sent → answered", (r) => r.focus.host],
    [
      "refresh on an X focus-in, unchanged → painted",
      (r) => took(r.realFocus),
      null,
      `loads/focus events per focus-in: ${loads} (goal 1 load)`,
    ],
    ["  of which the host's load, sent → answered", (r) => r.realFocus.host],
    ["  longest time between two frames meanwhile", (r) => r.realFocus.gap],
    ["Notes: click in the sidebar → painted", (r) => took(r.notes)],
    ["Archive: click in the sidebar → painted", (r) => took(r.archive)],
    ["editor: click on a note → dialog painted", (r) => took(r.editor)],
    ["save: click «Сохранить» → «Сохранено» painted", (r) => took(r.save)],
    ["  of which the host's write, sent → answered", (r) => r.save.host],
    ["outside edit → new title painted on Notes", (r) => took(r.edit), null, `includes the ${debounceMs} debounce`],
    ...runs[0].keys.map(({ key }, i) => [`search: key ${i + 1} «${key}» → painted`, (r) => took(r.keys[i])]),
  ];
}

const processes = [
  ["lumeth-day (host)", (m) => m.host],
  ["WebKitWebProcess", (m) => m.web],
  ["both", (m) => m.host + m.web],
];

/** Prints the table of one size from the runs' results. */
export function printSize(entries, runs, { debounceMs, staticFloor }) {
  const { files, bytes } = runs[0].floor.read;
  const { chars } = runs[0].floor.parse;
  const out = [
    "",
    `${entries} entries (${files} files, ${(bytes / 1e6).toFixed(1)} MB), ${runs.length} runs, each in a program started afresh`,
    columns("ms (the page's clock counts whole milliseconds)", "median", "min–max", "floor", "ratio"),
  ];
  for (const [label, value, floor, note] of timings(runs, { files, chars, debounceMs, staticFloor })) {
    out.push(line(label, runs.map(value), floor && runs.map(floor), note));
  }
  out.push(
    staticFloor
      ? "  start-up floor: MiniBrowser started by the same WebKitWebDriver and a static file:// page loaded, spawn → painted"
      : "  start-up has no floor: this WebKitGTK package ships no MiniBrowser",
    memoryColumns("memory, MB (VmRSS, median of runs)", "welcome", "opened", "growth", "settled", "growth"),
  );
  for (const [label, pick] of processes) {
    const of = (moment) => median(runs.map((r) => pick(r.memory[moment])));
    const growth = (moment) =>
      `+${median(runs.map((r) => pick(r.memory[moment]) - pick(r.memory.welcome))).toFixed(1)}`;
    out.push(
      memoryColumns(
        label,
        of("welcome").toFixed(1),
        of("opened").toFixed(1),
        growth("opened"),
        of("settled").toFixed(1),
        growth("settled"),
      ),
    );
  }
  const webGrowth = median(runs.map((r) => r.memory.settled.web - r.memory.welcome.web));
  out.push(
    `  WebKitWebProcess settled growth against the journal's ${(bytes / 1e6).toFixed(1)} MB of texts: ` +
      `${((webGrowth * 1048576) / bytes).toFixed(2)}× (goal ≤ 1.5×)`,
  );
  out.push(
    `  opened: ${settleMs / 1000} s after the workspace painted; settled: ${settledMs / 1000} s after, once WebKit has let go` +
      " of the host's JavaScript context that carried the replies across (it does after 10 s without use)",
  );
  console.log(out.join("\n"));
}
