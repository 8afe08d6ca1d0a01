import { addDays } from "./dates";
import type { EntryRecord } from "./entries";
import { navigate } from "./navigation";
import { refreshJournal } from "./refresh";
import { resetView, session, type Snapshot } from "./session.svelte";
import { parkSlices, restoreSlices } from "./features";
import { translate } from "./translate";
import { showPage, view, type PageId } from "./view.svelte";

/** Builds the sample journal for a date; the tour supplies the real one. */
export type SampleJournal = (today: string) => EntryRecord[];

const noSample: SampleJournal = () => [];

function park(): Snapshot {
  return {
    rows: session.records,
    path: session.path,
    token: session.token,
    day: view.day,
    today: view.today,
    page: view.page,
    skipped: session.skipped,
    copies: session.copies,
    slices: parkSlices(),
  };
}

function restore(snapshot: Snapshot): void {
  Object.assign(view, { page: snapshot.page, day: snapshot.day, today: snapshot.today });
  restoreSlices(snapshot.slices);
  session.skipped = snapshot.skipped;
  session.copies = snapshot.copies;
}

/**
 * Shows the sample journal for a tour lesson, parking the real session the first time.
 * Entering again from another lesson keeps the sample as the user changed it.
 */
export function enterSample(lesson: number, page: PageId = "today", sampleJournal: SampleJournal = noSample): void {
  if (session.busy) return;
  if (!session.sample) {
    session.snapshot = park();
    resetView();
    session.sample = true;
    session.token = "";
    session.path = "";
    session.skipped = [];
    session.copies = [];
    session.sampleDay = view.today;
    session.records = sampleJournal(view.today);
  }
  session.lesson = lesson;
  showPage(page);
  view.morePages = true;
}

/** Brings back the parked journal and reloads it from disk, or the welcome screen. */
export function leaveSample(): void {
  if (session.busy || !session.sample) return;
  const snapshot = session.snapshot;
  resetView();
  session.sample = false;
  session.snapshot = null;
  session.records = snapshot?.rows ?? [];
  session.path = snapshot?.path ?? "";
  session.token = snapshot?.token ?? "";
  session.skipped = [];
  session.copies = [];
  if (!snapshot?.path) return;
  restore(snapshot);
  void refreshJournal();
}

/** The sample's line about the day, for the evening sheet's "Подставить пример Колвара". */
export function sampleReview(): string {
  return translate("Лёва сам разложил яблоки в форме. Получилось целое солнце.");
}

/** "Утро Колвара": the sample's clock stands still, so its today moves on by hand. */
export function nextSampleMorning(): void {
  if (!session.sample || session.busy) return;
  view.today = addDays(view.today, 1);
  navigate("today", view.today);
}
