// Day files whose name is not a calendar date (a sync tool's conflict copy such as
// 2026-03-03.sync-conflict-….md) are entries like any other, but they name no day: comparing
// such a name with a date, or formatting it as one, would give a wrong day or fail.
import { previousDayOf } from "../foundation/collections";
import { isDate } from "../foundation/dates";
import { entryName, type EntryRecord } from "../foundation/entries";

/** Whether a day entry's file is named by a calendar date. */
export function isDatedDay(day: EntryRecord): boolean {
  return isDate(entryName(day));
}

/** The last day before `day` that was lived, among the day entries named by a date. */
export function lastLivedDay(days: readonly EntryRecord[], day: string): EntryRecord | undefined {
  return previousDayOf(days.filter(isDatedDay), day);
}
