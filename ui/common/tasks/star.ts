// Starring within the three-priority rule: a fourth star opens the replace sheet, which swaps
// one priority of the date for the task being starred.
import type { Caches } from "../../foundation/caches";
import type { EntryRecord } from "../../foundation/entries";
import { flagText, isMain } from "../../foundation/fields";
import { datePriorities, storedTask, undoable, type TaskSave } from "./rules";
import { maxPriorities } from "../../foundation/limits";

/** At most this many active tasks of a date are priorities, done ones included. */

export type StarOutcome = { save: TaskSave } | { replace: EntryRecord };

/**
 * The star of a dated task turned over, or the copy the replace sheet works on when the date
 * has three priorities already. An undated task has no star: null.
 */
export function starOutcome(caches: Caches, records: readonly EntryRecord[], task: EntryRecord): StarOutcome | null {
  if (!task.date) return null;
  if (!isMain(task) && datePriorities(caches, records, task.date).length >= maxPriorities)
    return { replace: { ...task } };
  return { save: undoable({ ...task, main: flagText(!isMain(task)) }) };
}

/** The priorities the replace sheet offers to set aside, done ones included, in journal order. */
export function replaceChoices(caches: Caches, records: readonly EntryRecord[], starred: EntryRecord): EntryRecord[] {
  if (!starred.date) return [];
  return datePriorities(caches, records, starred.date).filter((task) => task.$path !== starred.$path);
}

/**
 * One batch: the chosen priority loses its star, then the task being starred gets it, both as
 * the journal now holds them; null when either is gone or the starred task lost its date.
 */
export function replaceBatch(
  caches: Caches,
  records: readonly EntryRecord[],
  starred: EntryRecord,
  givingWay: EntryRecord,
): TaskSave | null {
  const task = storedTask(caches, records, starred);
  const aside = storedTask(caches, records, givingWay);
  if (!task?.date || !aside || aside.$path === task.$path) return null;
  return undoable({ ...aside, main: "" }, { ...task, main: flagText(true) });
}
