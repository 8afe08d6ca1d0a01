import { describe, expect, it } from "vitest";
import type { EntryRecord } from "./entries";
import { carryTarget, closeDay, mergeEntries, moveTask } from "./transforms";
import { Caches } from "./caches";

const caches = new Caches();

const task = (uid: string, fields: Record<string, string> = {}): EntryRecord =>
  ({ uid, $path: `Дела/${uid}.md`, $kind: "task", $body: "", $hash: "h", ...fields }) as EntryRecord;
const day = (fields: Record<string, string> = {}): EntryRecord =>
  ({ uid: "D", $path: "Дни/2026-03-02.md", $kind: "day", $body: "", $hash: "h", ...fields }) as EntryRecord;

describe("moveTask", () => {
  it.each<[string, Record<string, string>, string, string | undefined]>([
    ["later date counts", { date: "2026-03-02" }, "2026-03-03", "1"],
    ["counts on from the stored number", { date: "2026-03-02", moves: "2" }, "2026-03-09", "3"],
    ["stops at 999", { date: "2026-03-02", moves: "999" }, "2026-03-03", "999"],
    ["a hand-written count that is no number restarts", { date: "2026-03-02", moves: "twice" }, "2026-03-03", "1"],
    ["earlier date does not count", { date: "2026-03-02", moves: "999" }, "2026-03-01", "999"],
    ["same date does not count", { date: "2026-03-02" }, "2026-03-02", undefined],
    ["no date does not count", { date: "2026-03-02", moves: "1" }, "", "1"],
    ["an undated task does not count", {}, "2026-03-03", undefined],
    ["a done task does not count", { date: "2026-03-02", done: "yes" }, "2026-03-03", undefined],
  ])("%s", (_name, fields, date, moves) => {
    const original = task("T", { ...fields, main: "yes" });
    const moved = moveTask(original, date);
    expect(moved).toMatchObject({ date, main: "" });
    expect(moved.moves).toBe(moves);
    expect(original.main).toBe("yes");
  });
});

describe("closeDay", () => {
  const tasks = [
    task("A", { date: "2026-03-02", main: "yes", done: "yes" }),
    task("B", { date: "2026-03-02", main: "yes" }),
    task("C", { date: "2026-03-02" }),
    task("D", { date: "2026-03-02", done: "yes" }),
    task("E", { date: "2026-03-02", archived: "yes" }),
    task("F", { date: "2026-03-05" }),
  ];

  it.each<[string, Record<string, string>, string[], Record<string, string>, string[]]>([
    [
      "first close counts the priorities",
      { planned: "yes" },
      [],
      { closed: "yes", planned: "", mainCount: "2", mainDone: "1" },
      [],
    ],
    [
      "closing again keeps the counts",
      { closed: "yes", mainCount: "3", mainDone: "3" },
      ["C"],
      { closed: "yes", mainCount: "3", mainDone: "3" },
      ["C"],
    ],
    ["carries unfinished tasks in the day's order", {}, ["C", "B"], { mainCount: "2" }, ["B", "C"]],
    ["never carries done, archived or other days' tasks", {}, ["A", "D", "E", "F"], { mainDone: "1" }, []],
  ])("%s", (_name, fields, carry, dayFields, carried) => {
    const [closed, ...moved] = closeDay(day(fields), tasks, carry, "2026-03-02");
    expect(closed).toMatchObject({ uid: "D", ...dayFields });
    expect(moved.map((t) => t.uid)).toEqual(carried);
    for (const t of moved) expect(t).toMatchObject({ date: "2026-03-03", moves: "1", main: "" });
  });
});

describe("closeDay late", () => {
  it.each([
    ["on its own evening", "2026-03-02", "2026-03-03"],
    ["the morning after", "2026-03-03", "2026-03-03"],
    ["days later, sending the carried task to today, not into the past", "2026-03-05", "2026-03-05"],
  ])("a day closed %s carries to the right day", (_, today, target) => {
    const [, moved] = closeDay(day({}), [task("B", { date: "2026-03-02", main: "yes", moves: "1" })], ["B"], today);
    expect(moved).toMatchObject({ date: target, main: "", moves: "2" });
  });

  it.each([
    ["2026-03-31", "2026-04-01"],
    ["2026-12-31", "2027-01-01"],
    ["2028-02-28", "2028-02-29"],
  ])("the carry target after %s is %s", (date, next) => {
    expect(carryTarget(date, date)).toBe(next);
  });
});

describe("mergeEntries", () => {
  it("replaces in place, keeps the first position of duplicates and appends new paths in order", () => {
    const [a, b, c, d] = ["a", "b", "c", "d"].map((uid) => task(uid));
    const b2 = { ...b, title: "new" };
    const a2 = { ...a, title: "dup" };
    const merged = mergeEntries(caches, [a, b, a2], [d, b2, c]);
    expect(merged).toEqual([a2, b2, d, c]);
    expect(merged[1]).toBe(b2);
  });

  it("merges into its own result as into any list: in place, an update named twice once, new paths last", () => {
    const [a, b, c, d] = ["a", "b", "c", "d"].map((uid) => task(uid));
    const first = mergeEntries(caches, [a, b], [c]);
    const [b2, b3, d2] = [
      { ...b, title: "2" },
      { ...b, title: "3" },
      { ...d, title: "2" },
    ];
    const next = mergeEntries(caches, first, [d, b2, d2, b3]);
    expect(next).toEqual(mergeEntries(caches, [...first], [d, b2, d2, b3]));
    expect(next).toEqual([a, b3, c, d2]);
    expect(first).toEqual([a, b, c]);
  });
});
