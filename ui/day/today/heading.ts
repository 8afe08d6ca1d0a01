// The heading of the Today page: the day's long name.
import type { App } from "../../foundation/app.svelte";
import { isDate } from "../../foundation/dates";

const longDate: Intl.DateTimeFormatOptions = { weekday: "long", day: "numeric", month: "long" };

/** Weekday, day of month and month name in the interface language; other text as it is. */
export function dayLabel(app: App, day: string): string {
  const { formatDate } = app;
  return isDate(day) ? formatDate(day, longDate) : day;
}
