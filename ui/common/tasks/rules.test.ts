import { describe, expect, it } from "vitest";
import { archived, doneToggled, rescheduled, toInbox } from "./changes";
import { firstStep, handOff } from "./resolve";
import { canFocus, isMovedTwice, type TaskSave } from "./rules";
import { replaceBatch, starOutcome } from "./star";
import { priorities, task } from "./testTasks";
import { Caches } from "../../foundation/caches";

const caches = new Caches();

describe("what a task offers", () => {
  it.each([
    ["an open task moved twice", { moves: "2" }, true, true],
    ["an open task moved once", { moves: "1" }, false, true],
    ["a done task moved often", { moves: "5", done: "yes" }, false, false],
    ["a task with a hand-edited count", { moves: "два" }, false, true],
  ])("%s: review %s, focus %s", (_, fields, review, focus) => {
    expect([isMovedTwice(task("t", fields)), canFocus(task("t", fields))]).toEqual([review, focus]);
  });
});

describe("every single-task action", () => {
  const date = "2026-03-02";
  const planned = task("t", { date, main: "yes", moves: "2" });
  const [p1, p2, p3] = priorities(date, {}, {}, {});
  const fourth = task("fourth", { date });
  const star = starOutcome(caches, [planned], planned);
  const actions: [string, TaskSave | null][] = [
    ["done", doneToggled(planned)],
    ["star", star && "save" in star ? star.save : null],
    ["replace", replaceBatch(caches, [p1, p2, p3, fourth], fourth, p1)],
    ["next day", rescheduled(caches, [planned], planned, "2026-03-03")],
    ["to the Inbox", toInbox(planned)],
    ["archive", archived(planned)],
    ["first step", firstStep(planned, "шаг")],
    ["hand-off", handOff(planned, "коллега", "Передать: ")],
  ];

  it.each(actions)("is undoable: %s", (_, change) => {
    expect(change?.undoable).toBe(true);
  });
});
