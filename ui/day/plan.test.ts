import { describe, expect, it } from "vitest";
import { plan, planSlice } from "./plan.svelte";

describe("the morning form's unsent input", () => {
  it.each([
    ["an intention is being typed", { intent: "к обеду" }, true],
    ["a task is being typed", { input: "позвонить" }, true],
    ["a first task is being typed", { first: "план" }, true],
    ["only a note to self is being typed", { letter: "завтра" }, false],
    ["nothing is being typed", {}, false],
  ])("ties the view to its day when %s: %s", (_, typed, held) => {
    planSlice.reset();
    Object.assign(plan, typed);
    expect(planSlice.holdsInput!()).toBe(held);
  });
});
