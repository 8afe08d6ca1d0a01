// The two capture points: the quick sheet and the Inbox page's field. A capture is an undated
// task holding only its title; only a stored one empties its field.
import type { App } from "../../foundation/app.svelte";
import { takeCapture } from "../../foundation/host";
import { reportError } from "../../foundation/report";
import { notify, openSheet } from "../../foundation/view.svelte";
import { createTask } from "../createTask";
import { inboxSlice } from "./inbox.svelte";

export async function capture(app: App, field: "quick" | "capture"): Promise<boolean> {
  const inbox = app.of(inboxSlice);
  const saved = await createTask(app, inbox[field], "");
  if (saved) inbox[field] = "";
  return saved;
}

/**
 * A text handed over from the desktop (`lumeth-day --capture`) goes into the Inbox as a capture
 * does; without a text the quick sheet opens. With no journal open nothing can be kept, and the
 * person is told so.
 */
export async function captureFromDesktop(app: App): Promise<void> {
  const { session } = app;
  let handed: { text: string } | null;
  try {
    handed = await takeCapture();
  } catch (error) {
    reportError(app, error);
    return;
  }
  if (!handed) return;
  if (!session.path || session.sample) {
    notify(app, { source: "Дневник не открыт: во Входящие ничего не записано." });
    return;
  }
  if (!handed.text.trim()) openSheet(app, "quick");
  else await createTask(app, handed.text, "");
}
