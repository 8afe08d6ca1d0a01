// Work over a whole journal written once as steps: a generator that yields between small parts
// of it. Run at once where a caller needs the answer now, or in slices with the window drawing
// between them where a large journal would otherwise freeze it.

/** Work that yields now and then where it may stop for a while, and returns its result. */
export type Steps<T> = Generator<void, T, void>;

/** How long a slice runs and how the page lets the window draw between slices. */
export interface Pace {
  sliceMs: number;
  now(): number;
  /** resolves once the window has had its turn */
  pause(): Promise<void>;
}

/** Runs the steps to their end without stopping. */
export function atOnce<T>(steps: Steps<T>): T {
  for (;;) {
    const step = steps.next();
    if (step.done) return step.value;
  }
}

/** Runs the steps a slice of `pace.sliceMs` at a time, pausing between slices. */
export async function inSlices<T>(steps: Steps<T>, pace: Pace): Promise<T> {
  let since = pace.now();
  for (;;) {
    const step = steps.next();
    if (step.done) return step.value;
    if (pace.now() - since < pace.sliceMs) continue;
    await pace.pause();
    since = pace.now();
  }
}

// A slice runs at least this long, and at most this plus its last step (each step is kept under
// about 20 ms at 200,000 entries), before a frame is drawn: under the 50 ms a person sees as a
// stall, and long enough that the pauses cost little of the work.
const windowSliceMs = 20;
// A window that is not shown draws no frames; the work goes on without them after a while. In
// Node, where the UI's tests run, there is nothing to draw and no need to wait.
const hiddenPauseMs = 50;
const frames = typeof requestAnimationFrame === "function";

function nextFrame(): Promise<void> {
  return new Promise((resolve) => {
    const go = () => {
      clearTimeout(timer);
      cancelAnimationFrame(frame);
      // Queued from the frame's callback, it runs once that frame is drawn.
      setTimeout(resolve, 0);
    };
    const timer = setTimeout(go, hiddenPauseMs);
    const frame = requestAnimationFrame(go);
  });
}

/** The window's pace: each pause ends after the next frame is drawn. */
export const windowPace: Pace = {
  sliceMs: windowSliceMs,
  now: () => performance.now(),
  pause: frames ? nextFrame : () => Promise.resolve(),
};
