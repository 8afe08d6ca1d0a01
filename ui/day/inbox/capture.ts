// The two capture points: the quick sheet and the Inbox page's field. A capture is an undated
// task holding only its title; only a stored one empties its field.
import { createTask } from "../createTask";
import { inbox } from "./inbox.svelte";

export async function capture(field: "quick" | "capture"): Promise<boolean> {
  const saved = await createTask(inbox[field], "");
  if (saved) inbox[field] = "";
  return saved;
}
