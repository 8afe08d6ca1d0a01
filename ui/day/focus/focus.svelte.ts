// The focus timer: which task it counts down for, until when, and where the view came from.
import type { Slice } from "../../foundation/features";
import type { PageId } from "../../foundation/view.svelte";

export interface FocusTimer {
  /** uid of the task being focused on */
  id: string;
  /** when the countdown reaches zero, in epoch milliseconds; 0 while paused or finished */
  end: number;
}

const initial = () => ({
  focus: null as FocusTimer | null,
  /** focus seconds left */
  clock: 0,
  previousPage: "today" as PageId,
});

export const timer = $state(initial());

const tickMs = 1000;
let interval: ReturnType<typeof setInterval> | undefined;

/** Seconds left follow from the end moment, so late ticks never drift. */
export function tickFocus(now = Date.now()): void {
  if (!timer.focus?.end) return;
  timer.clock = Math.max(0, Math.ceil((timer.focus.end - now) / 1000));
  if (timer.clock === 0) timer.focus.end = 0;
}

/** Called whenever the timer changes: one interval at most, and only while it counts down. */
export function runCountdown(): void {
  clearInterval(interval);
  interval = undefined;
  if (!timer.focus?.end) return;
  interval = setInterval(() => {
    tickFocus();
    if (!timer.focus?.end) runCountdown();
  }, tickMs);
}

export const focusSlice: Slice = {
  reset() {
    Object.assign(timer, initial());
    runCountdown();
  },
  park() {
    return { focus: timer.focus && { ...timer.focus }, clock: timer.clock, previousPage: timer.previousPage };
  },
  restore(parked) {
    Object.assign(timer, parked);
    // The countdown went on while the sample was shown.
    tickFocus();
    runCountdown();
  },
};
