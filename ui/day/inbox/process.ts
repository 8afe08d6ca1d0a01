// The processing box's choices for the oldest Inbox item.
import { newEntry, type EntryRecord } from "../../foundation/entries";
import { flagText } from "../../foundation/fields";
import { saveBatch } from "../../foundation/save";
import { session } from "../../foundation/session.svelte";
import { view } from "../../foundation/view.svelte";
import { archiveTask, rescheduleTask } from "../../shared/tasks/actions";
import { storedTask } from "../../shared/tasks/rules";

/** The item's text as a new note, followed by the item archived: the task stays findable. */
export function notesBatch(item: EntryRecord): EntryRecord[] {
  const note = { ...newEntry("note", item.title ?? ""), $body: item.$body };
  return [note, { ...item, archived: flagText(true) }];
}

/** "Сегодня": the real today, whatever day the Today page shows. */
export function toToday(item: EntryRecord): Promise<boolean> {
  return rescheduleTask(item, view.today);
}

/** "В заметки", not undoable. */
export function toNotes(item: EntryRecord): Promise<boolean> {
  const stored = storedTask(session.records, item);
  return stored ? saveBatch(notesBatch(stored)) : Promise.resolve(false);
}

/** "Отпустить", undoable. */
export function letGo(item: EntryRecord): Promise<boolean> {
  return archiveTask(item);
}
