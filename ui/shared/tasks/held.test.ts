import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { EntryRecord } from "../../foundation/entries";
import { task } from "./testTasks";

const date = "2026-03-02";
const [p1, p2, o1] = [task("p1", { date, main: "yes" }), task("p2", { date, main: "yes" }), task("o1", { date })];

/** Fresh modules, the journal holding these tasks, and two lists drawn as Today draws them. */
async function today(records: EntryRecord[]) {
  vi.resetModules();
  const { session } = await import("../../foundation/session.svelte");
  const held = await import("./held.svelte");
  session.records = records;
  const priorities = Symbol("priorities");
  const others = Symbol("others");
  const listed = { priorities: [] as EntryRecord[], others: [] as EntryRecord[] };
  const titles = (key: symbol, tasks: EntryRecord[]) => held.rowsOf(key, tasks).map((row) => row.task.title);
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
    priorities: held.addList(priorities, () => shown().priorities.map((title) => `Дела/${title}.md`)),
    others: held.addList(others, () => shown().others.map((title) => `Дела/${title}.md`)),
  };
  return { held, shown, saved, removers };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("task lists holding their places", () => {
  it("keep a ticked task in its place from the click until 2 s without another", async () => {
    const { held, shown, saved } = await today([p1, p2, o1]);
    held.pressed();
    saved([{ ...p1, done: "yes" }, p2, o1]);
    expect(shown().priorities).toEqual(["p1", "p2"]);
    vi.advanceTimersByTime(held.settleMs - 500);
    held.pressed();
    vi.advanceTimersByTime(held.settleMs - 1);
    expect(shown().priorities).toEqual(["p1", "p2"]);
    vi.advanceTimersByTime(1);
    expect(held.holding()).toBe(false);
    expect(shown().priorities).toEqual(["p2", "p1"]);
  });

  it("keep a starred task in the list it left, and out of the other, until they settle", async () => {
    const { held, shown, saved } = await today([p1, p2, o1]);
    held.pressed();
    saved([p1, p2, { ...o1, main: "yes" }]);
    expect(shown()).toEqual({ priorities: ["p1", "p2"], others: ["o1"] });
    held.settle();
    expect(shown()).toEqual({ priorities: ["p1", "p2", "o1"], others: [] });
  });

  it("move nothing without a click: keys alone never hold the lists", async () => {
    const { shown, saved } = await today([p1, p2, o1]);
    saved([{ ...p1, done: "yes" }, p2, o1]);
    expect(shown().priorities).toEqual(["p2", "p1"]);
  });

  it("let a list that goes take its hold along, and settle when the last one goes", async () => {
    const { held, shown, saved, removers } = await today([p1, p2, o1]);
    held.pressed();
    saved([p1, { ...p2, main: "" }, o1]);
    removers.priorities();
    expect(shown().others).toEqual(["o1", "p2"]);
    expect(held.holding()).toBe(true);
    removers.others();
    expect(held.holding()).toBe(false);
  });
});
