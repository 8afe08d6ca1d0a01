import { beforeEach, describe, expect, it } from "vitest";
import type { EntryRecord } from "../foundation/entries";
import { goalProgress, landscapeSmall, periodGoals, periodHeading, shiftedDay, type PeriodKind } from "./period";
import { testApp } from "../testApp";

const { app } = testApp();
const { prefs } = app;

const goal = (fields: Partial<EntryRecord>): EntryRecord => ({
  uid: "G",
  title: "Цель",
  $path: `Цели/${fields.uid ?? "G"}.md`,
  $kind: "goal",
  $body: "",
  $hash: "h",
  ...fields,
});

beforeEach(() => {
  prefs.lang = "ru";
});

describe("the period heading", () => {
  it.each<["ru" | "en", PeriodKind, string, string]>([
    ["ru", "week", "2026-03-02", "2 мар. – 8 мар. 2026 г."],
    ["en", "week", "2026-03-02", "Mar 2 – Mar 8, 2026"],
    ["ru", "week", "2026-12-28", "28 дек. – 3 янв. 2027 г."],
    ["en", "week", "2026-12-28", "Dec 28 – Jan 3, 2027"],
    ["en", "season", "2026-11-02", "Nov 2 – Dec 13, 2026"],
    ["en", "season", "2026-12-14", "Dec 14 – Jan 24, 2027"],
    ["ru", "year", "2026", "2026"],
  ])("in %s for the %s of %s reads %j, a year only on the end date", (lang, kind, key, heading) => {
    prefs.lang = lang;
    expect(periodHeading(app, kind, key)).toBe(heading);
  });

  it("of a season names its rest week", () => {
    prefs.lang = "en";
    expect(landscapeSmall(app, "season", "2026-11-02")).toBe("Six weeks of work · Rest from Dec 14 to Dec 20");
    expect(landscapeSmall(app, "week", "2026-11-02")).toBe("Intention and reflection");
  });
});

describe("the chevrons", () => {
  it.each<[PeriodKind, string, -1 | 1, string]>([
    ["week", "2026-12-30", 1, "2027-01-06"],
    ["week", "2026-12-28", 1, "2027-01-04"],
    ["week", "2026-03-31", -1, "2026-03-24"],
    ["season", "2026-12-16", 1, "2027-02-03"],
    ["season", "2026-03-30", -1, "2026-02-09"],
    ["year", "2026-07-15", -1, "2025-01-01"],
    ["year", "2026-12-31", 1, "2027-01-01"],
  ])("on the %s page move %s by %i to %s", (kind, day, step, moved) => {
    expect(shiftedDay(kind, day, step)).toBe(moved);
  });
});

describe("the goals of a period", () => {
  const goals = [
    goal({ uid: "1", period: "Недели", date: "2026-03-02" }),
    goal({ uid: "2", period: "Сезоны", date: "2026-03-02" }),
    goal({ uid: "3", period: "Годы", date: "2026" }),
    goal({ uid: "4", period: "Недели", date: "2026-03-02" }),
    goal({ uid: "5", period: "week", date: "2026-03-02" }),
  ];

  it.each<[PeriodKind, string, string[]]>([
    ["week", "2026-03-02", ["1", "4"]],
    ["season", "2026-03-02", ["2"]],
    ["year", "2026", ["3"]],
    ["week", "2026-03-09", []],
  ])("on the %s page of %s are those of its folder and key, in journal order", (kind, key, uids) => {
    expect(periodGoals(goals, kind, key).map((entry) => entry.uid)).toEqual(uids);
  });

  it.each<[string, Partial<EntryRecord>, ReturnType<typeof goalProgress>]>([
    ["a quarter done", { value: "1", target: "4", unit: "пирога" }, { text: "1 / 4 пирога", max: 4, value: 1 }],
    ["no value yet, no unit", { target: "10" }, { text: "0 / 10", max: 10, value: 0 }],
    ["no target: not measured", { value: "3", unit: "км" }, null],
    ["a blank target: not measured", { value: "3", target: "  " }, null],
    ["a target that is not a number", { value: "2", target: "много" }, { text: "2 / много", max: 1, value: 2 }],
    ["a zero target", { value: "0", target: "0" }, { text: "0 / 0", max: 1, value: 0 }],
    ["a value that is not a number", { value: "половина", target: "8" }, { text: "половина / 8", max: 8, value: 0 }],
    ["fractions", { value: "2.5", target: "5", unit: "ч" }, { text: "2.5 / 5 ч", max: 5, value: 2.5 }],
  ])("progress with %s", (_name, fields, progress) => {
    expect(goalProgress(goal(fields))).toEqual(progress);
  });
});
