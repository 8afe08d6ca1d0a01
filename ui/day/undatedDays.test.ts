import { beforeEach, describe, expect, it } from "vitest";
import { isDatedDay, newestFirst, previousDayOf } from "../foundation/collections";
import { entryName } from "../foundation/entries";
import { record } from "./fakeJournal";
import { morningNote } from "./today/carried";
import { dayLabel } from "./today/heading";
import { restartOffered } from "./morning/morningForm";
import { testApp } from "../testApp";

const { app } = testApp();
const { prefs } = app;

const conflictCopy = "2026-03-03.sync-conflict-20260303-101500-ABCDEFG";

beforeEach(() => {
  prefs.lang = "ru";
});

describe("day files not named by a date", () => {
  it.each([
    ["2026-03-03", true],
    [conflictCopy, false],
    ["2026-03-03 копия", false],
    ["2026-02-30", false],
    ["заметка", false],
  ])("%s names a day: %s", (name, dated) => {
    expect(isDatedDay(record("day", name))).toBe(dated);
  });

  // The copy sorts above its original and before every later date, so a plain comparison of
  // names would take it for the last lived day.
  const days = newestFirst([
    record("day", "2026-02-20", { toSelf: "настоящая" }),
    record("day", conflictCopy, { toSelf: "из копии" }),
    record("day", "2026-03-03 копия", { toSelf: "из копии" }),
    record("day", "2026-03-05", { planned: "yes" }),
  ]);

  it.each<[string, string | undefined]>([
    ["2026-03-04", "2026-02-20"],
    ["2026-03-06", "2026-02-20"],
    ["2026-02-20", undefined],
  ])("are never the last lived day before %s", (day, lived) => {
    const found = previousDayOf(days, day);
    expect(found && entryName(found)).toBe(lived);
  });

  it("leave today's note, restart link and dates to the real days", () => {
    const lived = previousDayOf(days, "2026-03-04");
    expect(morningNote("2026-03-04", "2026-03-04", lived)).toBe("настоящая");
    expect(restartOffered("2026-03-04", "2026-03-04", lived)).toBe(true);
    expect(dayLabel(app, entryName(lived!))).toBe("пятница, 20 февраля");
    expect(dayLabel(app, conflictCopy)).toBe(conflictCopy);
  });
});
