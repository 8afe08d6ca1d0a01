// Meant to pass in any time zone; run it under zones with daylight saving, for example
// TZ=America/New_York and TZ=Europe/Berlin.
import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { addDays, isDate, localDate, noonOf, seasonStart, weekStart } from "./dates";

const dates = fc
  .date({ min: new Date(1200, 0, 1), max: new Date(8800, 11, 31), noInvalidDate: true })
  .map((moment) => localDate(moment));
// About a century either way: every date stays within the four-digit years.
const offsets = fc.integer({ min: -40_000, max: 40_000 });
const dayMs = 86_400_000;

function daysBetween(from: string, to: string): number {
  return Math.round((noonOf(to).getTime() - noonOf(from).getTime()) / dayMs);
}

describe("date arithmetic over any date", () => {
  it("moves by exactly the days asked and back again, always to a real date", () => {
    fc.assert(
      fc.property(dates, offsets, (date, days) => {
        const moved = addDays(date, days);
        expect(isDate(moved)).toBe(true);
        expect(daysBetween(date, moved)).toBe(days);
        expect(addDays(moved, -days)).toBe(date);
      }),
    );
  });

  it("puts every date in the week of its Monday and the 49-day season counted from the anchor", () => {
    fc.assert(
      fc.property(dates, dates, (date, anchor) => {
        const monday = weekStart(date);
        expect(noonOf(monday).getDay()).toBe(1);
        expect(daysBetween(monday, date)).toBeGreaterThanOrEqual(0);
        expect(daysBetween(monday, date)).toBeLessThan(7);
        const season = seasonStart(date, anchor);
        expect(daysBetween(season, date)).toBeGreaterThanOrEqual(0);
        expect(daysBetween(season, date)).toBeLessThan(49);
        expect(((daysBetween(anchor, season) % 49) + 49) % 49).toBe(0);
      }),
    );
  });
});
