import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { EntryRecord } from "../../foundation/entries";
import { testApp } from "../../testApp";
import { addList, holding, pressed, rowsOf, settle, settleMs } from "./held.svelte";
import { task } from "./testTasks";

const date = "2026-03-02";
const [p1, p2, o1] = [task("p1", { date, main: "yes" }), task("p2", { date, main: "yes" }), task("o1", { date })];

/** An app whose journal holds these tasks, and two lists drawn as Today draws them. */
async function today(records: EntryRecord[]) {
  const { app } = testApp();
  const { session } = app;
  session.records = records;
  const priorities = Symbol("priorities");
  const others = Symbol("others");
  const listed = { priorities: [] as EntryRecord[], others: [] as EntryRecord[] };
  const titles = (key: symbol, tasks: EntryRecord[]) => rowsOf(app, key, tasks).map((row) => row.task.title);
  const shown = () => ({
    priorities: titles(priorities, listed.priorities),
    others: titles(others, listed.others),
  });
  /** The journal after a save: each list's tasks as the session sorts them. */
  const saved = (next: EntryRecord[]) => {
    session.records = next;
    listed.priorities = next.filter((record) => record.main === "yes" && record.done !== "yes");
    listed.priorities.push(...next.filter((record) => record.main === "yes" && record.done === "yes"));
    listed.others = next.filter((record) => record.main !== "yes");
  };
  saved(records);
  const removers = {
    priorities: addList(app, priorities, () => shown().priorities.map((title) => `Дела/${title}.md`)),
    others: addList(app, others, () => shown().others.map((title) => `Дела/${title}.md`)),
  };
  return { app, shown, saved, removers };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("task lists holding their places", () => {
  it("keep a ticked task in its place from the click until 2 s without another", async () => {
    const { app, shown, saved } = await today([p1, p2, o1]);
    pressed(app);
    saved([{ ...p1, done: "yes" }, p2, o1]);
    expect(shown().priorities).toEqual(["p1", "p2"]);
    vi.advanceTimersByTime(settleMs - 500);
    pressed(app);
    vi.advanceTimersByTime(settleMs - 1);
    expect(shown().priorities).toEqual(["p1", "p2"]);
    vi.advanceTimersByTime(1);
    expect(holding(app)).toBe(false);
    expect(shown().priorities).toEqual(["p2", "p1"]);
  });

  it("keep a starred task in the list it left, and out of the other, until they settle", async () => {
    const { app, shown, saved } = await today([p1, p2, o1]);
    pressed(app);
    saved([p1, p2, { ...o1, main: "yes" }]);
    expect(shown()).toEqual({ priorities: ["p1", "p2"], others: ["o1"] });
    settle(app);
    expect(shown()).toEqual({ priorities: ["p1", "p2", "o1"], others: [] });
  });

  it("move nothing without a click: keys alone never hold the lists", async () => {
    const { shown, saved } = await today([p1, p2, o1]);
    saved([{ ...p1, done: "yes" }, p2, o1]);
    expect(shown().priorities).toEqual(["p2", "p1"]);
  });

  it("let a list that goes take its hold along, and settle when the last one goes", async () => {
    const { app, shown, saved, removers } = await today([p1, p2, o1]);
    pressed(app);
    saved([p1, { ...p2, main: "" }, o1]);
    removers.priorities();
    expect(shown().others).toEqual(["o1", "p2"]);
    expect(holding(app)).toBe(true);
    removers.others();
    expect(holding(app)).toBe(false);
  });
});
