// What earlier days hand to today: the note to self of the last lived day, and the review of
// the day a week back.
import { addDays } from "../../foundation/dates";
import { kindFolders, type EntryRecord } from "../../foundation/entries";
import { isClosed } from "../../foundation/fields";

/** The note to self shown on today's page; only the last lived day is asked, however old. */
export function morningNote(day: string, today: string, lastLived: EntryRecord | undefined): string {
  return day === today ? (lastLived?.toSelf ?? "") : "";
}

export interface WeekAgoView {
  day: string;
  today: string;
  tips: boolean;
  sample: boolean;
}

/** The day entry at `path` in a list ordered newest first by path, found by halving the list. */
function dayAt(days: readonly EntryRecord[], path: string): EntryRecord | undefined {
  let low = 0;
  let high = days.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (days[middle].$path > path) low = middle + 1;
    else high = middle;
  }
  return days[low]?.$path === path ? days[low] : undefined;
}

/**
 * The review of the closed day seven days back, among the active day entries (newest first by
 * path, as the session lists them); "" for none.
 */
export function weekAgoReview(days: readonly EntryRecord[], at: WeekAgoView): string {
  if (!at.tips || at.sample || at.day !== at.today) return "";
  const weekAgo = dayAt(days, `${kindFolders.day}/${addDays(at.day, -7)}.md`);
  return weekAgo && isClosed(weekAgo) ? (weekAgo.review ?? "") : "";
}
