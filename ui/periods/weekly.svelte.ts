// The weekly review sheet's state: the step and the five answers, kept while the sheet is open.
import type { App } from "../foundation/app.svelte";
import type { Slice } from "../foundation/state.svelte";
import { namedEntry } from "../foundation/entries";
import { saveBatch } from "../foundation/save";
import { openSheet } from "../foundation/view.svelte";
import { answersOf, joinedAnswers, reviewBatch } from "./review";

const initial = () => ({
  step: 0,
  answers: ["", "", "", "", ""],
  /** the answers as stored when the sheet opened, joined as the review joins them */
  joined: "",
});

export const weeklySlice: Slice<ReturnType<typeof initial>> = {
  initial,
  sheetOpened(weekly) {
    weekly.step = 0;
  },
  draft(weekly, { view }) {
    return view.sheet === "weekly" ? { ...weekly, answers: [...weekly.answers] } : null;
  },
  takeDraft(weekly, _app, kept) {
    Object.assign(weekly, kept);
  },
};

/** Whether the review holds answers typed since it opened. */
export function weeklyTyped(app: App): boolean {
  const { view } = app;
  const weekly = app.of(weeklySlice);
  const stored = view.record ? answersOf(view.record) : [];
  return weekly.answers.some((answer, i) => answer !== (stored[i] ?? ""));
}

/** Opens the review of the week of the day in view, on a copy of its entry. */
export function openWeekly(app: App): void {
  const { session, caches } = app;
  const weekly = app.of(weeklySlice);
  const week = namedEntry(caches, session.records, "week", session.periodKeys.week);
  weekly.answers = answersOf(week);
  weekly.joined = joinedAnswers(weekly.answers);
  openSheet(app, "weekly", { ...week });
}

/** On failure the sheet stays on its last step with the answers and the error. */
export function saveWeekly(app: App): Promise<boolean> {
  const { session, view, caches } = app;
  const weekly = app.of(weeklySlice);
  const working = view.sheet === "weekly" ? view.record : null;
  if (!working) return Promise.resolve(false);
  return saveBatch(app, reviewBatch(caches, session.records, working, weekly.answers, weekly.joined));
}
