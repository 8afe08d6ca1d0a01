// Which of its three forms the page of a day takes.
import type { EntryRecord } from "../../foundation/entries";
import { isClosed } from "../../foundation/fields";

export type DaySection = "closed" | "morning" | "plan";

/**
 * A day without a file starts with the morning form, unless tasks already wait for it; the
 * form stays while either of its drafts holds text, so a task arriving meanwhile never takes
 * the typed text off the screen.
 */
export function daySection(
  dayEntry: EntryRecord,
  dayTasks: readonly EntryRecord[],
  drafts: { intent: string; first: string },
): DaySection {
  if (isClosed(dayEntry)) return "closed";
  if (!dayEntry.$hash && (!dayTasks.length || drafts.intent || drafts.first)) return "morning";
  return "plan";
}
