import { describe, expect, it } from "vitest";
import { newestFirst, tasksByDateOf } from "../foundation/collections";
import { record } from "../common/fakeJournal";
import { markedDates, movingTasks, prioritiesSum, promisesOf, weekDates, weekDays } from "./week";
import { Caches } from "../foundation/caches";

const caches = new Caches();

describe("the week block", () => {
  const days = newestFirst([
    record("day", "2026-03-01", { mainCount: "3", mainDone: "3" }),
    record("day", "2026-03-02", { mainCount: "3", mainDone: "2" }),
    record("day", "2026-03-04"),
    record("day", "2026-03-04.sync-conflict-20260304", { mainCount: "9", mainDone: "9" }),
    record("day", "2026-03-08", { mainCount: "2", mainDone: "x" }),
    record("day", "2026-03-09", { mainCount: "1", mainDone: "1" }),
  ]);

  it("lists the week's dated days newest first and sums their priorities, a missing count as none", () => {
    const week = weekDays(days, "2026-03-02");
    expect(week.map((day) => day.title)).toEqual(["2026-03-08", "2026-03-04", "2026-03-02"]);
    expect(prioritiesSum(week)).toBe("2 / 5");
  });

  it("runs from Monday to Sunday across the year's end", () => {
    expect(weekDates("2026-12-28")).toEqual([
      "2026-12-28",
      "2026-12-29",
      "2026-12-30",
      "2026-12-31",
      "2027-01-01",
      "2027-01-02",
      "2027-01-03",
    ]);
  });

  it("marks the days with a task, done or not, or an active day entry, and no file not named by a date", () => {
    const tasks = [
      record("task", "a", { date: "2026-03-03", done: "yes" }),
      record("task", "b", { date: "2026-03-10" }),
      record("task", "c"),
    ];
    const archived = record("day", "2026-03-05", { archived: "yes" });
    const marked = markedDates(caches, tasksByDateOf(tasks), [...days, archived, ...tasks], weekDates("2026-03-02"));
    expect([...marked]).toEqual(["2026-03-02", "2026-03-03", "2026-03-04", "2026-03-08"]);
  });

  it("keeps tasks moved twice from any week until they are done", () => {
    const tasks = [
      record("task", "moved", { date: "2025-11-20", moves: "2" }),
      record("task", "once", { moves: "1" }),
      record("task", "done", { moves: "4", done: "yes" }),
      record("task", "many", { moves: "7" }),
    ];
    expect(movingTasks(tasks).map((task) => task.title)).toEqual(["moved", "many"]);
  });

  it("takes the promises: unfinished tasks with a person", () => {
    const tasks = [
      record("task", "Оле", { person: "Оля" }),
      record("task", "сделано", { person: "Оля", done: "yes" }),
      record("task", "себе"),
    ];
    expect(promisesOf(tasks).map((task) => task.title)).toEqual(["Оле"]);
  });
});
