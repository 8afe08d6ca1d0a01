// A task made from a title: the add field of the day plan, the morning form and the capture
// fields all make theirs here.
import type { App } from "../foundation/app.svelte";
import { newEntry, type EntryRecord } from "../foundation/entries";
import { flagText } from "../foundation/fields";
import { saveBatch } from "../foundation/save";

/** A new, unsaved task; none for a blank title. Empty values are left out of the file. */
export function newTask(title: string, date: string, priority = false, project = "", person = ""): EntryRecord | null {
  const trimmed = title.trim();
  if (!trimmed) return null;
  return { ...newEntry("task", trimmed), date, main: flagText(priority), project, person };
}

/** Saves one new task, not undoable; false without saving for a blank title. */
export async function createTask(
  app: App,
  title: string,
  date: string,
  priority = false,
  project = "",
  person = "",
): Promise<boolean> {
  const task = newTask(title, date, priority, project, person);
  return task ? saveBatch(app, [task]) : false;
}
