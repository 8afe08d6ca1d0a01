import { describe, expect, it } from "vitest";
import { isRestWeek } from "../../foundation/dates";
import { testApp } from "../../testApp";
import { dayLabel } from "./heading";

const { app } = testApp();
const { prefs } = app;

describe("the heading of the day", () => {
  it.each([
    ["ru", "2026-03-04", "среда, 4 марта"],
    ["en", "2026-03-04", "Wednesday, March 4"],
    ["ru", "2026-03-29", "воскресенье, 29 марта"],
    ["en", "2026-11-01", "Sunday, November 1"],
    ["en", "2026-01-01", "Thursday, January 1"],
  ] as const)("in %s names %s %j", (lang, day, label) => {
    prefs.lang = lang;
    expect(dayLabel(app, day)).toBe(label);
  });

  it.each([
    ["2026-02-15", false, "day 41 of the first season"],
    ["2026-02-16", true, "day 42"],
    ["2026-02-22", true, "day 48"],
    ["2026-02-23", false, "the next season's first day"],
    ["2026-04-05", false, "day 41 of the next, across both clock changes"],
    ["2026-04-06", true, "day 42 of the next"],
    ["2025-12-28", false, "day 41 of the season before the anchor"],
    ["2025-12-29", true, "day 42 of the season before the anchor"],
    ["2026-01-04", true, "the day before the anchor"],
  ])("with the anchor 2026-01-05, %s is in the rest week: %s (%s)", (day, rest) => {
    expect(isRestWeek(day, "2026-01-05")).toBe(rest);
  });
});
