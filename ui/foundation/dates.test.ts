// Meant to pass in any time zone; run it under zones with daylight saving, for example
// TZ=America/New_York and TZ=Europe/Berlin.
import { describe, expect, it } from "vitest";
import { addDays, isDate, localDate, noonOf, periodKeys, seasonStart, weekStart } from "./dates";

describe("local dates", () => {
  it.each(["2026-03-08", "2026-03-29", "2026-10-25", "2026-11-01", "0099-12-31", "2024-02-29"])(
    "%s is noon of the same date",
    (date) => {
      const noon = noonOf(date);
      expect([noon.getHours(), noon.getMinutes(), localDate(noon)]).toEqual([12, 0, date]);
    },
  );

  it("writes a moment's local date with padding", () => {
    expect(localDate(new Date(2026, 0, 5, 23, 59))).toBe("2026-01-05");
    expect(localDate(new Date(2026, 0, 6, 0, 0))).toBe("2026-01-06");
  });

  it.each<[string, number, string]>([
    ["2026-03-07", 1, "2026-03-08"],
    ["2026-03-08", 1, "2026-03-09"],
    ["2026-03-28", 1, "2026-03-29"],
    ["2026-03-29", 1, "2026-03-30"],
    ["2026-10-24", 2, "2026-10-26"],
    ["2026-10-25", 1, "2026-10-26"],
    ["2026-11-01", 1, "2026-11-02"],
    ["2018-11-03", 1, "2018-11-04"],
    ["2026-11-02", -2, "2026-10-31"],
    ["2026-03-01", 60, "2026-04-30"],
    ["2026-12-31", 1, "2027-01-01"],
    ["2024-03-01", -1, "2024-02-29"],
    ["2026-04-01", -365, "2025-04-01"],
    ["2026-03-02", 0, "2026-03-02"],
  ])("addDays(%s, %i) is %s", (date, days, expected) => {
    expect(addDays(date, days)).toBe(expected);
  });

  it.each<[string, string]>([
    ["2026-03-02", "2026-03-02"],
    ["2026-03-08", "2026-03-02"],
    ["2026-03-04", "2026-03-02"],
    ["2026-03-30", "2026-03-30"],
    ["2026-11-01", "2026-10-26"],
    ["2027-01-03", "2026-12-28"],
  ])("weekStart(%s) is %s", (date, monday) => {
    expect(weekStart(date)).toBe(monday);
  });

  it.each<[string, string, string]>([
    ["2026-01-05", "2026-01-05", "2026-01-05"],
    ["2026-02-22", "2026-01-05", "2026-01-05"],
    ["2026-02-23", "2026-01-05", "2026-02-23"],
    ["2026-01-04", "2026-01-05", "2025-11-17"],
    ["2025-11-17", "2026-01-05", "2025-11-17"],
    ["2025-11-16", "2026-01-05", "2025-09-29"],
    ["2026-04-12", "2026-02-23", "2026-02-23"],
    ["2026-04-13", "2026-02-23", "2026-04-13"],
    ["2026-11-29", "2026-10-12", "2026-10-12"],
    ["2026-11-30", "2026-10-12", "2026-11-30"],
  ])("seasonStart(%s, anchor %s) is %s", (date, anchor, start) => {
    expect(seasonStart(date, anchor)).toBe(start);
  });

  it("gives the week, season and year of a day", () => {
    expect(periodKeys("2026-02-25", "2026-01-05")).toEqual({ week: "2026-02-23", season: "2026-02-23", year: "2026" });
  });

  it.each<[string, boolean]>([
    ["2026-02-28", true],
    ["2026-02-29", false],
    ["2026-2-28", false],
    ["", false],
  ])("isDate(%j) is %s", (text, valid) => {
    expect(isDate(text)).toBe(valid);
  });
});
