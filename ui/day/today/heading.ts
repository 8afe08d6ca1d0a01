// The heading of the Today page: the day's long name, and the rest week beside it.
import type { App } from "../../foundation/app.svelte";
import { addDays, isDate, seasonStart } from "../../foundation/dates";

const longDate: Intl.DateTimeFormatOptions = { weekday: "long", day: "numeric", month: "long" };

/** Weekday, day of month and month name in the interface language; other text as it is. */
export function dayLabel(app: App, day: string): string {
  const { formatDate } = app;
  return isDate(day) ? formatDate(day, longDate) : day;
}

/** The seventh week of a season, days 42 to 48 from its start, is its pause. */
export function isRestWeek(day: string, anchor: string): boolean {
  return day >= addDays(seasonStart(day, anchor), 42);
}
