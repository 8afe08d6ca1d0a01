// The resolve sheet's two rewrites of a task moved twice; both clear the count of moves.
import type { EntryRecord } from "../../foundation/entries";
import { undoable, type TaskSave } from "./rules";

/** The line under the sheet's heading: the title and, when promised, the person. */
export function resolveHeadline(task: EntryRecord): string {
  return [task.title, task.person].filter(Boolean).join(" · ");
}

/** The step becomes the title; the old title heads the body. Null while the step is blank. */
export function firstStep(task: EntryRecord, step: string): TaskSave | null {
  const title = step.trim();
  if (!title) return null;
  return undoable({ ...task, title, $body: `${task.title ?? ""}\n${task.$body}`, moves: "" });
}

/**
 * The hand-off is written into the title only: `person` keeps whom the task is promised to.
 * `prefix` is "Передать: " in the language of the moment. Null while the person is blank.
 */
export function handOff(task: EntryRecord, person: string, prefix: string): TaskSave | null {
  const name = person.trim();
  if (!name) return null;
  return undoable({ ...task, title: `${prefix}${name} — ${task.title ?? ""}`, moves: "" });
}
