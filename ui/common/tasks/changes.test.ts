import { describe, expect, it } from "vitest";
import { serializeEntry } from "../../foundation/entries";
import { archived, doneToggled, nextDay, rescheduled, toInbox } from "./changes";
import { task } from "./testTasks";
import { Caches } from "../../foundation/caches";

const caches = new Caches();

describe("the done button", () => {
  it.each([
    ["marks an open task done", "", "yes"],
    ["reopens a done task", "yes", ""],
  ])("%s, keeping its date, star and moves, undoably", (_, before, after) => {
    const open = task("t", { date: "2026-03-02", main: "yes", moves: "2", done: before });
    expect(doneToggled(open)).toEqual({ batch: [{ ...open, done: after }], undoable: true });
  });
});

describe("the task menu", () => {
  it("returns a task to the Inbox without moving it: its count of moves stays", () => {
    const planned = task("t", {
      date: "2026-03-02",
      main: "yes",
      done: "yes",
      project: "P",
      person: "Аня",
      moves: "3",
    });
    const change = toInbox(planned)!;
    expect(change.undoable).toBe(true);
    expect(serializeEntry(change.batch[0]).text).toBe(
      serializeEntry({ ...planned, main: "", date: "", done: "", project: "" }).text,
    );
  });

  it("leaves an Inbox item alone", () => {
    expect(toInbox(task("t", { person: "Аня", moves: "2" }))).toBeNull();
  });

  it("archives a task undoably and keeps everything else", () => {
    const planned = task("t", { date: "2026-03-02", main: "yes" });
    expect(archived(planned)).toEqual({ batch: [{ ...planned, archived: "yes" }], undoable: true });
  });

  // The month, year and leap-day ends, and the nights the clocks change in New York and Berlin.
  it.each([
    ["2026-01-31", "2026-02-01"],
    ["2026-02-28", "2026-03-01"],
    ["2028-02-28", "2028-02-29"],
    ["2026-04-30", "2026-05-01"],
    ["2026-12-31", "2027-01-01"],
    ["2026-03-07", "2026-03-08"],
    ["2026-03-08", "2026-03-09"],
    ["2026-03-28", "2026-03-29"],
    ["2026-03-29", "2026-03-30"],
    ["2026-10-25", "2026-10-26"],
    ["2026-11-01", "2026-11-02"],
  ])("moves a task dated %s one day ahead to %s", (date, next) => {
    expect(nextDay(task("t", { date }), "2026-06-15")).toBe(next);
  });

  it.each([
    ["an undated task", {}],
    ["a hand-edited date", { date: "завтра" }],
  ])("moves %s to the day after today", (_, fields) => {
    expect(nextDay(task("t", fields), "2026-03-31")).toBe("2026-04-01");
  });
});

describe("rescheduling", () => {
  it.each([
    ["counts a forward move of an open task", { date: "2026-03-02", moves: "1" }, "2026-03-03", "2"],
    ["counts a first move", { date: "2026-03-02" }, "2026-03-03", "1"],
    ["does not count a done task", { date: "2026-03-02", moves: "1", done: "yes" }, "2026-03-03", "1"],
    ["does not count dating an undated task", { moves: "2" }, "2026-03-03", "2"],
    ["does not count a move back", { date: "2026-03-02", moves: "1" }, "2026-03-01", "1"],
    ["stops counting at 999", { date: "2026-03-02", moves: "999" }, "2026-03-03", "999"],
  ])("%s and clears the star", (_, fields, date, moves) => {
    const planned = task("t", { main: "yes", ...fields });
    expect(rescheduled(caches, [planned], planned, date)).toEqual({
      batch: [{ ...planned, date, main: "", moves }],
      undoable: true,
    });
  });

  it("moves the stored task found by path, not a copy sharing its uid or an older copy", () => {
    const original = task("a", { date: "2026-03-02" });
    const copy = { ...task("a-conflict", { date: "2026-03-05" }), uid: original.uid };
    const change = rescheduled(caches, [original, copy], { ...copy, title: "stale", $hash: "old" }, "2026-03-06")!;
    expect(change.batch).toEqual([{ ...copy, date: "2026-03-06", main: "", moves: "1" }]);
  });

  it("saves nothing when the task is gone", () => {
    expect(rescheduled(caches, [task("other")], task("t", { date: "2026-03-02" }), "2026-03-03")).toBeNull();
  });
});
