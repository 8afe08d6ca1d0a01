import { describe, expect, it, vi } from "vitest";
import { planSlice } from "./plan.svelte";
import { showPage } from "../../foundation/view.svelte";
import { tickView } from "../../foundation/clock";
import { testApp } from "../../testApp";

describe("the morning form's unsent input", () => {
  it.each([
    ["an intention is being typed", { intent: "к обеду" }, true],
    ["a task is being typed", { input: "позвонить" }, true],
    ["a first task is being typed", { first: "план" }, true],
    ["only a note to self is being typed", { letter: "завтра" }, false],
    ["nothing is being typed", {}, false],
  ])("ties the view to its day when %s: %s", (_, typed, held) => {
    const { app } = testApp();
    const plan = app.of(planSlice);
    Object.assign(plan, typed);
    expect(planSlice.holdsInput!(plan, app)).toBe(held);
  });
});

describe("the midnight rollover", () => {
  it("moves a note to self typed yesterday with its day, as every change of day does", () => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date(2026, 2, 2, 23, 59, 50));
    const { app } = testApp();
    const { view } = app;
    const plan = app.of(planSlice);
    plan.letter = "позвонить маме";
    tickView(app, new Date(2026, 2, 3, 0, 0, 30));
    expect([view.today, view.day, plan.letter]).toEqual(["2026-03-03", "2026-03-03", ""]);
    showPage(app, "today", "2026-03-02");
    expect(plan.letter).toBe("позвонить маме");
    vi.useRealTimers();
  });
});
