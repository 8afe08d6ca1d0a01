// The row's done button and the task menu's changes of one task.
import type { Caches } from "../../foundation/caches";
import { addDays, isDate } from "../../foundation/dates";
import type { EntryRecord } from "../../foundation/entries";
import { flagText, isDone } from "../../foundation/fields";
import { moveTask } from "../../foundation/transforms";
import { storedTask, undoable, type TaskSave } from "./rules";

/** Done turned over; date, star and moves stay. */
export function doneToggled(task: EntryRecord): TaskSave {
  return undoable({ ...task, done: flagText(!isDone(task)) });
}

/**
 * Back to the Inbox: a plain clearing of the fields, not a move, so `moves` stays. Null when
 * the task is an Inbox item already, so an unchanged file is not written again.
 */
export function toInbox(task: EntryRecord): TaskSave | null {
  const cleared = ["main", "project", "date", "done"];
  if (cleared.every((field) => !task[field])) return null;
  return undoable({ ...task, main: "", project: "", date: "", done: "" });
}

export function archived(task: EntryRecord): TaskSave {
  return undoable({ ...task, archived: flagText(true) });
}

/** The day after the task's date; an undated task (or a hand-edited date) goes to tomorrow. */
export function nextDay(task: EntryRecord, today: string): string {
  const date = task.date ?? "";
  return addDays(isDate(date) ? date : today, 1);
}

/** The stored task moved to the date (star cleared, forward moves counted); null when it is gone. */
export function rescheduled(
  caches: Caches,
  records: readonly EntryRecord[],
  task: EntryRecord,
  date: string,
): TaskSave | null {
  const stored = storedTask(caches, records, task);
  return stored ? undoable(moveTask(stored, date)) : null;
}
