// What a task is, as the task actions read it.
import type { Caches } from "../../foundation/caches";
import type { EntryRecord } from "../../foundation/entries";
import { count, isDone, isMain } from "../../foundation/fields";
import { recordAt } from "../../foundation/positions";

/** A batch for saveBatch and whether the notice offers to undo it. */
export interface TaskSave {
  batch: EntryRecord[];
  undoable: boolean;
}

/** A change of one task is undone with the notice's "Отменить". */
export function undoable(...batch: EntryRecord[]): TaskSave {
  return { batch, undoable: true };
}

/** The priorities of a date as saveBatch's limit counts them: done ones too, in journal order. */
export function datePriorities(caches: Caches, records: readonly EntryRecord[], date: string): EntryRecord[] {
  return (caches.derived.of(records).tasksByDate.get(date) ?? []).filter(isMain);
}

export function isMovedTwice(task: EntryRecord): boolean {
  return count(task, "moves") >= 2 && !isDone(task);
}

/** Only an unfinished task can be focused on. */
export function canFocus(task: EntryRecord): boolean {
  return !isDone(task);
}

/**
 * The task as the journal now holds it, found by path: copies made by sync tools may share
 * a uid, and a sheet's copy may be older than the stored file.
 */
export function storedTask(
  caches: Caches,
  records: readonly EntryRecord[],
  task: EntryRecord,
): EntryRecord | undefined {
  const stored = recordAt(caches, records, task.$path);
  return stored?.$kind === "task" ? stored : undefined;
}
