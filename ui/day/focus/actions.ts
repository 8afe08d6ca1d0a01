// Starting, pausing, leaving and finishing the focus timer. Leaving the view sets the page
// back directly: navigate would refuse while "Готово" saves, and would move the day in view.
import type { EntryRecord } from "../../foundation/entries";
import { isDone } from "../../foundation/fields";
import { saveBatch } from "../../foundation/save";
import { session } from "../../foundation/session.svelte";
import { showPage, view } from "../../foundation/view.svelte";
import { runCountdown, tickFocus, timer } from "./focus.svelte";
import { focusSeconds } from "./countdown";

/** Starts a timer on the task unless one exists, and shows the focus view. */
export function startFocus(task: EntryRecord, now = Date.now()): void {
  if (!timer.focus) {
    const seconds = focusSeconds(task);
    timer.clock = seconds;
    timer.focus = { id: task.uid ?? "", end: now + seconds * 1000 };
    timer.previousPage = view.page;
    runCountdown();
  }
  showPage("focus");
}

/** The page the timer was started from, on the day still in view. */
function leave(): void {
  showPage(timer.previousPage, view.day);
}

export function minimizeFocus(): void {
  leave();
}

export function stopFocus(): void {
  timer.focus = null;
  timer.clock = 0;
  runCountdown();
  leave();
}

/** Pauses a running timer where it stands, or resumes a paused one; a finished one stays. */
export function togglePause(now = Date.now()): void {
  const focus = timer.focus;
  if (!focus) return;
  if (focus.end) {
    tickFocus(now);
    focus.end = 0;
  } else if (timer.clock > 0) {
    focus.end = now + timer.clock * 1000;
  }
  runCountdown();
}

/** The task the timer counts for, while it is active. */
export function focusTask(): EntryRecord | undefined {
  const id = timer.focus?.id;
  return id ? session.activeTasks.find((task) => task.uid === id) : undefined;
}

/**
 * "Готово": the task is saved done, undoably, and the timer stops without waiting for the save.
 * Refused while another save runs, as saveBatch would drop this one after the timer is gone.
 */
export function finishFocus(): Promise<boolean> {
  if (session.busy) return Promise.resolve(false);
  const task = focusTask();
  const saved = task && !isDone(task) ? saveBatch([{ ...task, done: "yes" }], true) : Promise.resolve(false);
  stopFocus();
  return saved;
}
