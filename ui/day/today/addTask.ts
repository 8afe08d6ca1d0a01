// The day plan's add field: a task for the day in view, starred while the day has room.
import type { App } from "../../foundation/app.svelte";
import { createTask } from "../createTask";
import { planSlice } from "../morning/plan.svelte";
import { hasRoomForPriority } from "../priorities";

/** Saves the typed task; only a stored one empties the field. */
export async function addTask(app: App): Promise<boolean> {
  const { session, view } = app;
  const plan = app.of(planSlice);
  const saved = await createTask(app, plan.input, view.day, hasRoomForPriority(session.dayPriorities.length));
  if (saved) plan.input = "";
  return saved;
}
