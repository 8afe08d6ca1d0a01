// What no longer fits before the day's stop time: the first other task of the day that is not
// done and takes longer than the minutes left, from two hours before the stop time to one after.
import type { EntryRecord } from "../../foundation/entries";
import { count, flag, isDone } from "../../foundation/fields";

/** The sample journal's clock stands at 17:35. */
export const sampleMinute = 17 * 60 + 35;
const earliest = 120;
const latest = -60;

/** The stop time's minute of the day less the clock's; not a number when `stop` is not a number. */
export function minutesLeft(day: EntryRecord, now: Date, sample: boolean): number {
  const text = day.stop?.trim() ?? "";
  const stop = /^\d*$/.test(text) ? Number(text) : NaN;
  return stop - (sample ? sampleMinute : now.getHours() * 60 + now.getMinutes());
}

/** After the stop time the box says no minutes are left. */
export function leftShown(minutesLeft: number): number {
  return Math.max(0, minutesLeft);
}

export interface SuggestionAt {
  tips: boolean;
  day: string;
  today: string;
  minutesLeft: number;
}

/** The task to propose moving to tomorrow; priorities are never among `others`. */
export function stopSuggestion(
  day: EntryRecord,
  others: readonly EntryRecord[],
  at: SuggestionAt,
): EntryRecord | undefined {
  const left = at.minutesLeft;
  const applies =
    at.tips &&
    at.day === at.today &&
    Boolean(day.stop?.trim()) &&
    !flag(day, "dismiss") &&
    left >= latest &&
    left <= earliest;
  if (!applies) return undefined;
  return others.find((task) => {
    const minutes = count(task, "minutes");
    return !isDone(task) && minutes > 0 && minutes > left;
  });
}
