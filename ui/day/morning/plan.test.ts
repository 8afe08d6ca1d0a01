import { describe, expect, it, vi } from "vitest";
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

describe("the midnight rollover", () => {
  it("moves a note to self typed yesterday with its day, as every change of day does", async () => {
    vi.resetModules();
    vi.useFakeTimers();
    vi.setSystemTime(new Date(2026, 2, 2, 23, 59, 50));
    const { registerFeatures } = await import("../../features");
    registerFeatures();
    const { plan } = await import("./plan.svelte");
    const { view, showPage } = await import("../../foundation/view.svelte");
    const { tickView } = await import("../../foundation/clock");
    plan.letter = "позвонить маме";
    tickView(new Date(2026, 2, 3, 0, 0, 30));
    expect([view.today, view.day, plan.letter]).toEqual(["2026-03-03", "2026-03-03", ""]);
    showPage("today", "2026-03-02");
    expect(plan.letter).toBe("позвонить маме");
    vi.useRealTimers();
  });
});
