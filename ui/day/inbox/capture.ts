// The two capture points: the quick sheet and the Inbox page's field. A capture is an undated
// task holding only its title; only a stored one empties its field.
import { takeCapture } from "../../foundation/host";
import { reportError } from "../../foundation/report";
import { session } from "../../foundation/session.svelte";
import { notify, openSheet } from "../../foundation/view.svelte";
import { createTask } from "../createTask";
import { inbox } from "./inbox.svelte";

export async function capture(field: "quick" | "capture"): Promise<boolean> {
  const saved = await createTask(inbox[field], "");
  if (saved) inbox[field] = "";
  return saved;
}

/**
 * A text handed over from the desktop (`lumeth-day --capture`) goes into the Inbox as a capture
 * does; without a text the quick sheet opens. With no journal open nothing can be kept, and the
 * person is told so.
 */
export async function captureFromDesktop(): Promise<void> {
  let handed: { text: string } | null;
  try {
    handed = await takeCapture();
  } catch (error) {
    reportError(error);
    return;
  }
  if (!handed) return;
  if (!session.path || session.sample) {
    notify({ source: "Дневник не открыт: во Входящие ничего не записано." });
    return;
  }
  if (!handed.text.trim()) openSheet("quick");
  else await createTask(handed.text, "");
}
