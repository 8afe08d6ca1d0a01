// Starting, pausing, leaving and finishing the focus timer. Leaving the view sets the page
// back directly: navigate would refuse while "Готово" saves, and would move the day in view.
import type { App } from "../../foundation/app.svelte";
import type { EntryRecord } from "../../foundation/entries";
import { isDone } from "../../foundation/fields";
import { saveBatch } from "../../foundation/save";
import { showPage } from "../../foundation/view.svelte";
import { runCountdown, tickFocus, focusSlice } from "./focus.svelte";
import { focusSeconds } from "./countdown";

/** Starts a timer on the task unless one exists, and shows the focus view. */
export function startFocus(app: App, task: EntryRecord, now = Date.now()): void {
  const { view } = app;
  const timer = app.of(focusSlice);
  if (!timer.focus) {
    const seconds = focusSeconds(task);
    timer.clock = seconds;
    timer.focus = { id: task.uid ?? "", end: now + seconds * 1000 };
    timer.previousPage = view.page;
    runCountdown(app);
  }
  showPage(app, "focus");
}

/** The page the timer was started from, on the day still in view. */
function leave(app: App): void {
  const { view } = app;
  const timer = app.of(focusSlice);
  showPage(app, timer.previousPage, view.day);
}

export function minimizeFocus(app: App): void {
  leave(app);
}

export function stopFocus(app: App): void {
  const timer = app.of(focusSlice);
  timer.focus = null;
  timer.clock = 0;
  runCountdown(app);
  leave(app);
}

/** Pauses a running timer where it stands, or resumes a paused one; a finished one stays. */
export function togglePause(app: App, now = Date.now()): void {
  const timer = app.of(focusSlice);
  const focus = timer.focus;
  if (!focus) return;
  if (focus.end) {
    tickFocus(app, now);
    focus.end = 0;
  } else if (timer.clock > 0) {
    focus.end = now + timer.clock * 1000;
  }
  runCountdown(app);
}

/** The task the timer counts for, while it is active. */
export function focusTask(app: App): EntryRecord | undefined {
  const { session } = app;
  const timer = app.of(focusSlice);
  const id = timer.focus?.id;
  return id ? session.activeTasks.find((task) => task.uid === id) : undefined;
}

/**
 * "Готово": the task is saved done, undoably, and the timer stops without waiting for the save.
 * Refused while another save runs, as saveBatch would drop this one after the timer is gone.
 */
export function finishFocus(app: App): Promise<boolean> {
  const { session } = app;
  if (session.busy) return Promise.resolve(false);
  const task = focusTask(app);
  const saved = task && !isDone(task) ? saveBatch(app, [{ ...task, done: "yes" }], true) : Promise.resolve(false);
  stopFocus(app);
  return saved;
}
