// The processing box's choices for the oldest Inbox item.
import type { App } from "../../foundation/app.svelte";
import { newEntry, type EntryRecord } from "../../foundation/entries";
import { flagText } from "../../foundation/fields";
import { saveBatch } from "../../foundation/save";
import { archiveTask, rescheduleTask } from "../../common/tasks/actions";
import { storedTask } from "../../common/tasks/rules";

/** The item's text as a new note, followed by the item archived: the task stays findable. */
function notesBatch(item: EntryRecord): EntryRecord[] {
  const note = { ...newEntry("note", item.title ?? ""), $body: item.$body };
  return [note, { ...item, archived: flagText(true) }];
}

/** "Сегодня": the real today, whatever day the Today page shows. */
export function toToday(app: App, item: EntryRecord): Promise<boolean> {
  const { view } = app;
  return rescheduleTask(app, item, view.today);
}

/** "В заметки", not undoable. */
export function toNotes(app: App, item: EntryRecord): Promise<boolean> {
  const { session, caches } = app;
  const stored = storedTask(caches, session.records, item);
  return stored ? saveBatch(app, notesBatch(stored)) : Promise.resolve(false);
}

/** "Отпустить", undoable. */
export function letGo(app: App, item: EntryRecord): Promise<boolean> {
  return archiveTask(app, item);
}
