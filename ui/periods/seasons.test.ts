// Season keys in a zone whose clocks change: noon arithmetic keeps every 49-day step whole.
process.env.TZ = "Europe/Berlin";

import { describe, expect, it } from "vitest";
import { isRestWeek, periodKeys } from "../foundation/dates";
import { anchorPath, seasonAnchor, type EntryRecord } from "../foundation/entries";
import { Caches } from "../foundation/caches";

const caches = new Caches();

const anchor = (fields: Partial<EntryRecord>): EntryRecord => ({
  uid: "A",
  $path: anchorPath,
  $kind: "season",
  $body: "",
  $hash: "h",
  ...fields,
});

describe("seasons from the anchor 2026-01-05, in Berlin", () => {
  it("runs in a zone with daylight saving", () => {
    expect(new Date(2026, 0, 15).getTimezoneOffset()).not.toBe(new Date(2026, 6, 15).getTimezoneOffset());
  });

  it.each<[string, string, boolean, string]>([
    ["2026-02-22", "2026-01-05", true, "the first season's last day"],
    ["2026-02-23", "2026-02-23", false, "the second season starts"],
    ["2026-03-29", "2026-02-23", false, "the day the clocks go forward"],
    ["2026-04-05", "2026-02-23", false, "the last work day after the change"],
    ["2026-04-06", "2026-02-23", true, "its rest week begins"],
    ["2026-04-12", "2026-02-23", true, "the rest week's Sunday"],
    ["2026-04-13", "2026-04-13", false, "the third season starts"],
    ["2026-10-25", "2026-09-07", true, "the day the clocks go back ends a rest week"],
    ["2026-10-26", "2026-10-26", false, "the season after the change starts"],
    ["2026-12-31", "2026-12-14", false, "the year's last day"],
    ["2027-01-03", "2026-12-14", false, "a season running across the year's end"],
    ["2027-01-31", "2026-12-14", true, "its rest week, in the new year"],
    ["2027-02-01", "2027-02-01", false, "the next season"],
    ["2026-01-04", "2025-11-17", true, "the day before the anchor, counted backwards"],
    ["2025-12-28", "2025-11-17", false, "day 41 before the anchor"],
  ])("%s lies in the season of %s, rest week %s (%s)", (day, start, rest) => {
    expect(periodKeys(day, "2026-01-05").season).toBe(start);
    expect(isRestWeek(day, "2026-01-05")).toBe(rest);
  });

  it.each<[string, EntryRecord[], string]>([
    ["no anchor: today's Monday", [], "2026-04-13"],
    ["an anchor with its date", [anchor({ date: "2026-01-05" })], "2026-01-05"],
    ["an archived anchor still counts", [anchor({ date: "2026-01-05", archived: "yes" })], "2026-01-05"],
    ["an anchor without a date: today's Monday", [anchor({})], "2026-04-13"],
    ["an anchor whose date is no date: today's Monday", [anchor({ date: "2026-02-30" })], "2026-04-13"],
  ])("the anchor in force with %s", (_name, records, date) => {
    expect(seasonAnchor(caches, records, "2026-04-15")).toBe(date);
  });

  it("without an anchor the season of today starts on this week's Monday and moves with it", () => {
    const today = (day: string) => periodKeys(day, seasonAnchor(caches, [], day)).season;
    expect([today("2026-04-19"), today("2026-04-20")]).toEqual(["2026-04-13", "2026-04-20"]);
  });
});
