import type { App } from "./app.svelte";
import { addDays } from "./dates";
import type { EntryRecord } from "./entries";
import { navigate } from "./navigation";
import { refreshJournal } from "./refresh";
import { resetView, type Snapshot } from "./session.svelte";
import { showPage, type PageId } from "./view.svelte";

/** Builds the sample journal for a date; the tour supplies the real one. */
export type SampleJournal = (today: string) => EntryRecord[];

const noSample: SampleJournal = () => [];

function park(app: App): Snapshot {
  const { session, view } = app;
  return {
    journal: session.journal(),
    day: view.day,
    today: view.today,
    page: view.page,
    slices: app.features.parkSlices(),
  };
}

function restore(app: App, snapshot: Snapshot): void {
  Object.assign(app.view, { page: snapshot.page, day: snapshot.day, today: snapshot.today });
  app.features.restoreSlices(snapshot.slices);
}

/**
 * Shows the sample journal for a tour lesson, parking the real session the first time.
 * Entering again from another lesson keeps the sample as the user changed it.
 */
export function enterSample(
  app: App,
  lesson: number,
  page: PageId = "today",
  sampleJournal: SampleJournal = noSample,
): void {
  const { session, view } = app;
  if (session.busy) return;
  if (!session.sample) {
    session.snapshot = park(app);
    resetView(app);
    session.sample = true;
    session.close();
    session.sampleDay = view.today;
    session.records = sampleJournal(view.today);
  }
  session.lesson = lesson;
  showPage(app, page);
  view.morePages = true;
}

/** Brings back the parked journal and reloads it from disk, or the welcome screen. */
export function leaveSample(app: App): void {
  const { session } = app;
  if (session.busy || !session.sample) return;
  const snapshot = session.snapshot;
  resetView(app);
  session.sample = false;
  session.snapshot = null;
  session.close();
  if (!snapshot?.journal.path) return;
  Object.assign(session, snapshot.journal);
  restore(app, snapshot);
  void refreshJournal(app);
}

/** The sample's line about the day, for the evening sheet's "Подставить пример Колвара". */
export function sampleReview({ translate }: App): string {
  return translate("Лёва сам разложил яблоки в форме. Получилось целое солнце.");
}

/** "Утро Колвара": the sample's clock stands still, so its today moves on by hand. */
export function nextSampleMorning(app: App): void {
  const { session, view } = app;
  if (!session.sample || session.busy) return;
  view.today = addDays(view.today, 1);
  navigate(app, "today", view.today);
}
