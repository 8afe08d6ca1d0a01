// The suggestion's two answers.
import { addDays } from "../../foundation/dates";
import type { EntryRecord } from "../../foundation/entries";
import { saveBatch } from "../../foundation/save";
import { session } from "../../foundation/session.svelte";
import { view } from "../../foundation/view.svelte";
import { rescheduleTask } from "../../shared/tasks/actions";

/** "Перенести": to the day after the day in view, counted as a move. */
export function moveToTomorrow(task: EntryRecord): Promise<boolean> {
  return rescheduleTask(task, addDays(view.day, 1));
}

/** "Оставить": the day entry remembers that its suggestion was declined. */
export function keepHere(): Promise<boolean> {
  return saveBatch([{ ...session.dayEntry, dismiss: "yes" }]);
}
