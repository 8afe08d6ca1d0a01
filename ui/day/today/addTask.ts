// The day plan's add field: a task for the day in view, starred while the day has room.
import { session } from "../../foundation/session.svelte";
import { view } from "../../foundation/view.svelte";
import { createTask } from "../createTask";
import { plan } from "../morning/plan.svelte";
import { hasRoomForPriority } from "../priorities";

/** Saves the typed task; only a stored one empties the field. */
export async function addTask(): Promise<boolean> {
  const saved = await createTask(plan.input, view.day, hasRoomForPriority(session.dayPriorities.length));
  if (saved) plan.input = "";
  return saved;
}
