// What earlier days hand to today: the note to self of the last lived day, and the review of
// the day a week back.
import type { Caches } from "../../foundation/caches";
import { addDays } from "../../foundation/dates";
import { isActive, kindFolders, type EntryRecord } from "../../foundation/entries";
import { isClosed } from "../../foundation/fields";
import { recordAt } from "../../foundation/positions";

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

/** The review of the closed active day seven days back among the records; "" for none. */
export function weekAgoReview(caches: Caches, records: readonly EntryRecord[], at: WeekAgoView): string {
  if (!at.tips || at.sample || at.day !== at.today) return "";
  const weekAgo = recordAt(caches, records, `${kindFolders.day}/${addDays(at.day, -7)}.md`);
  return weekAgo && isActive(weekAgo) && isClosed(weekAgo) ? (weekAgo.review ?? "") : "";
}
