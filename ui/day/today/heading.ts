// The heading of the Today page: the day's long name.
import { isDate } from "../../foundation/dates";
import { formatDate } from "../../foundation/translate";

const longDate: Intl.DateTimeFormatOptions = { weekday: "long", day: "numeric", month: "long" };

/** Weekday, day of month and month name in the interface language; other text as it is. */
export function dayLabel(day: string): string {
  return isDate(day) ? formatDate(day, longDate) : day;
}
