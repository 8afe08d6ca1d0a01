import fc from "fast-check";
import { describe, expect, it } from "vitest";
import type { EntryRecord } from "../../foundation/entries";
import { checkLimits } from "../../foundation/limits";
import { mergeEntries } from "../../foundation/transforms";
import { datePriorities } from "./rules";
import { replaceBatch, replaceChoices, starOutcome } from "./star";
import { priorities, task } from "./testTasks";
import { Caches } from "../../foundation/caches";

const caches = new Caches();

const date = "2026-03-02";
const three = () => priorities(date, {}, {}, {});
const saved = (records: EntryRecord[], batch: EntryRecord[]) =>
  datePriorities(caches, mergeEntries(caches, records, batch), date);

describe("the star of a task", () => {
  it.each<[string, EntryRecord[], Record<string, string>, string]>([
    ["stars a task of a date with no priorities", [], {}, "yes"],
    ["stars the third priority", priorities(date, {}, { done: "yes" }), {}, "yes"],
    ["unstars a priority", three(), { main: "yes" }, ""],
    ["unstars a priority of a date with four", priorities(date, {}, {}, {}, {}), { main: "yes" }, ""],
    ["does not count archived priorities", priorities(date, {}, {}, { archived: "yes" }), {}, "yes"],
    ["does not count priorities of another date", priorities("2026-03-03", {}, {}, {}), {}, "yes"],
  ])("%s, undoably", (_, records, fields, main) => {
    const starred = task("t", { date, ...fields });
    const outcome = starOutcome(caches, [...records, starred], starred);
    expect(outcome).toEqual({ save: { batch: [{ ...starred, main }], undoable: true } });
    if (outcome && "save" in outcome)
      expect(checkLimits(caches, [...records, starred], outcome.save.batch)).toBeUndefined();
  });

  it.each([
    ["three priorities", three()],
    ["three done priorities", priorities(date, { done: "yes" }, { done: "yes" }, { done: "yes" })],
  ])("opens the replace sheet on a copy instead of a fourth star, with %s", (_, records) => {
    const starred = task("t", { date });
    const outcome = starOutcome(caches, [...records, starred], starred);
    expect(outcome).toEqual({ replace: starred });
    expect(outcome && "replace" in outcome && outcome.replace).not.toBe(starred);
  });

  it("is not there for an undated task", () => {
    const undated = task("t");
    expect(starOutcome(caches, [undated], undated)).toBeNull();
  });
});

describe("the replace sheet", () => {
  it("offers the date's priorities, done ones too, in journal order", () => {
    const [p1, p2, p3] = priorities(date, {}, { done: "yes" }, {});
    const others = [
      task("later", { date: "2026-03-03", main: "yes" }),
      task("gone", { date, main: "yes", archived: "yes" }),
    ];
    const starred = task("t", { date });
    expect(replaceChoices(caches, [p1, ...others, p2, starred, p3], starred)).toEqual([p1, p2, p3]);
  });

  it("swaps the chosen priority for the starred task in one undoable batch that leaves three", () => {
    const records = [...three(), task("t", { date })];
    const [, chosen, , starred] = records;
    const change = replaceBatch(caches, records, { ...starred, title: "an older copy" }, chosen)!;
    expect(change).toEqual({
      batch: [
        { ...chosen, main: "" },
        { ...starred, main: "yes" },
      ],
      undoable: true,
    });
    expect(checkLimits(caches, records, change.batch)).toBeUndefined();
    expect(saved(records, change.batch).map((entry) => entry.title)).toEqual(["p1", "p3", "t"]);
  });

  it.each<[string, (records: EntryRecord[]) => EntryRecord[]]>([
    ["the starred task is gone", (records) => records.slice(0, 3)],
    ["the chosen priority is gone", (records) => records.slice(1)],
    ["the starred task lost its date", (records) => [...records.slice(0, 3), { ...records[3], date: "" }]],
  ])("saves nothing when %s", (_, change) => {
    const records = [...three(), task("t", { date })];
    expect(replaceBatch(caches, change(records), records[3], records[0])).toBeNull();
  });
});

describe("the three-priority rule", () => {
  // Journals that keep the rule, starring any of their dated tasks.
  const journals = fc
    .array(fc.record({ day: fc.integer({ min: 1, max: 3 }), main: fc.boolean(), done: fc.boolean() }), {
      minLength: 1,
      maxLength: 12,
    })
    .map((rows) =>
      rows.map((row, index) =>
        task(`r${index}`, { date: `2026-03-0${row.day}`, main: row.main ? "yes" : "", done: row.done ? "yes" : "" }),
      ),
    )
    .filter((records) => records.every((record) => datePriorities(caches, records, record.date!).length <= 3));

  it("never lets a star or a swap give a date a fourth priority", () => {
    fc.assert(
      fc.property(journals, fc.nat(), fc.nat(), (records, pick, choice) => {
        const starred = records[pick % records.length];
        const outcome = starOutcome(caches, records, starred)!;
        if ("save" in outcome) return checkLimits(caches, records, outcome.save.batch) === undefined;
        const choices = replaceChoices(caches, records, outcome.replace);
        const change = replaceBatch(caches, records, outcome.replace, choices[choice % choices.length])!;
        return choices.length === 3 && checkLimits(caches, records, change.batch) === undefined;
      }),
    );
  });
});
