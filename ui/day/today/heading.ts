// The heading of the Today page: the day's long name, and the rest week beside it.
import { addDays, isDate, seasonStart } from "../../foundation/dates";
import { formatDate } from "../../foundation/translate";

const longDate: Intl.DateTimeFormatOptions = { weekday: "long", day: "numeric", month: "long" };

/** Weekday, day of month and month name in the interface language; other text as it is. */
export function dayLabel(day: string): string {
  return isDate(day) ? formatDate(day, longDate) : day;
}

/** The seventh week of a season, days 42 to 48 from its start, is its pause. */
export function isRestWeek(day: string, anchor: string): boolean {
  return day >= addDays(seasonStart(day, anchor), 42);
}
