// The focus timer: which task it counts down for, until when, and where the view came from.
import type { App } from "../../foundation/app.svelte";
import type { Slice } from "../../foundation/state.svelte";
import type { PageId } from "../../foundation/view.svelte";

interface FocusTimer {
  /** uid of the task being focused on */
  id: string;
  /** when the countdown reaches zero, in epoch milliseconds; 0 while paused or finished */
  end: number;
}

type Timer = {
  focus: FocusTimer | null;
  /** focus seconds left */
  clock: number;
  previousPage: PageId;
};

/** The interval that ticks the countdown, kept per instance apart from the timer it ticks. */
const countdown: Slice<{ interval: ReturnType<typeof setInterval> | undefined }> = {
  initial: () => ({ interval: undefined }),
};

const tickMs = 1000;

/** Seconds left follow from the end moment, so late ticks never drift. */
export function tickFocus(app: App, now = Date.now()): void {
  const timer = app.of(focusSlice);
  if (!timer.focus?.end) return;
  timer.clock = Math.max(0, Math.ceil((timer.focus.end - now) / 1000));
  if (timer.clock === 0) timer.focus.end = 0;
}

/** Called whenever the timer changes: one interval at most, and only while it counts down. */
export function runCountdown(app: App): void {
  const timer = app.of(focusSlice);
  const running = app.of(countdown);
  clearInterval(running.interval);
  running.interval = undefined;
  if (!timer.focus?.end) return;
  running.interval = setInterval(() => {
    tickFocus(app);
    if (!timer.focus?.end) runCountdown(app);
  }, tickMs);
}

export const focusSlice: Slice<Timer> = {
  initial: () => ({ focus: null, clock: 0, previousPage: "today" }),
  parks: true,
  // Given back after the sample: the countdown went on while it was shown.
  settled(_timer, app) {
    tickFocus(app);
    runCountdown(app);
  },
};
