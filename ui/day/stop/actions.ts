// The suggestion's two answers.
import type { App } from "../../foundation/app.svelte";
import { addDays } from "../../foundation/dates";
import type { EntryRecord } from "../../foundation/entries";
import { saveBatch } from "../../foundation/save";
import { rescheduleTask } from "../../common/tasks/actions";

/** "Перенести": to the day after the day in view, counted as a move. */
export function moveToTomorrow(app: App, task: EntryRecord): Promise<boolean> {
  const { view } = app;
  return rescheduleTask(app, task, addDays(view.day, 1));
}

/** "Оставить": the day entry remembers that its suggestion was declined. */
export function keepHere(app: App): Promise<boolean> {
  const { session } = app;
  return saveBatch(app, [{ ...session.dayEntry, dismiss: "yes" }]);
}
