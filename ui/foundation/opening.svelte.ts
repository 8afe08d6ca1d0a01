// How far the opening of a journal has come: one value the welcome screen's progress line reads.
import type { App } from "./app.svelte";

/** The share of the line the fetch of the host's answer takes; taking its files in is the rest. */
const fetchShare = 0.5;
/** An opening done sooner than this shows no progress line. */
const quietMs = 300;

/** One app's opening in progress; the app holds it as `opening`. */
export class Opening {
  /** a journal's answer is on its way or being taken in */
  active = $state(false);
  /** the share of the host's answer received, 0 to 1 */
  fetched = $state(0);
  /** the share of the answer's files taken in, 0 to 1 */
  taken = $state(0);
  /** the opening has gone on for longer than `quietMs` */
  shown = $state(false);
  /** the whole opening, 0 to 1: the fetch first, then taking the files in */
  fraction = $derived(fetchShare * this.fetched + (1 - fetchShare) * this.taken);
  timer: ReturnType<typeof setTimeout> | undefined;
}

/** Starts counting an opening, once; the line appears if it is still going after `quietMs`. */
export function beginOpening({ opening }: App): void {
  if (opening.active) return;
  opening.active = true;
  opening.fetched = 0;
  opening.taken = 0;
  opening.timer = setTimeout(() => (opening.shown = true), quietMs);
}

/** How much of the host's answer has arrived, 0 to 1; the fetch is the opening's first part. */
export function fetchedShare(app: App, fraction: number): void {
  const { opening } = app;
  beginOpening(app);
  opening.fetched = Math.min(1, Math.max(opening.fetched, fraction));
}

/** The opening is over, taken in or failed: the line goes. */
export function endOpening({ opening }: App): void {
  clearTimeout(opening.timer);
  opening.active = false;
  opening.shown = false;
}
