import { describe, expect, it } from "vitest";
import { parseEntry, serializeEntry } from "../../foundation/entries";
import { firstStep, handOff, resolveHeadline } from "./resolve";
import { isMovedTwice } from "./rules";
import { task } from "./testTasks";
import { Caches } from "../../foundation/caches";

const caches = new Caches();

const stuck = () =>
  task(
    "t",
    { title: "Подготовить макет", date: "2026-03-02", main: "yes", moves: "2", person: "Аня", project: "P" },
    "Черновик",
  );

describe("the resolve sheet", () => {
  it.each([
    ["a promised task", { person: "Аня" }, "Подготовить макет · Аня"],
    ["a task promised to nobody", {}, "Подготовить макет"],
  ])("heads %s with its title and person", (_, fields, line) => {
    expect(resolveHeadline(task("t", { title: "Подготовить макет", ...fields }))).toBe(line);
  });

  it("replaces the task with its first step and keeps the old wording atop the body", () => {
    const before = stuck();
    const change = firstStep(before, " Открыть файл ")!;
    const file = serializeEntry(change.batch[0]);
    const after = parseEntry(caches, { ...file, hash: "h" })!;
    expect(change.undoable).toBe(true);
    expect(file.text).not.toContain("moves");
    expect(after).toMatchObject({ title: "Открыть файл", $body: "Подготовить макет\nЧерновик" });
    expect(after).toMatchObject({ date: "2026-03-02", main: "yes", person: "Аня", project: "P" });
    expect(isMovedTwice(after)).toBe(false);
  });

  it.each([
    ["Передать: ", "Передать: коллега — Подготовить макет"],
    ["Hand off to: ", "Hand off to: коллега — Подготовить макет"],
  ])("plans a hand-off in the title only, with the prefix %j", (prefix, title) => {
    const before = stuck();
    expect(handOff(before, " коллега", prefix)).toEqual({ batch: [{ ...before, title, moves: "" }], undoable: true });
  });

  it.each(["", "   ", "\t\n"])("offers neither rewrite for the blank text %j", (blank) => {
    expect([firstStep(stuck(), blank), handOff(stuck(), blank, "Передать: ")]).toEqual([null, null]);
  });
});
