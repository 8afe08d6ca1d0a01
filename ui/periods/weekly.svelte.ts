// The weekly review sheet's state: the step and the five answers, kept while the sheet is open.
import type { Slice } from "../foundation/features";
import { namedEntry } from "../foundation/entries";
import { saveBatch } from "../foundation/save";
import { session } from "../foundation/session.svelte";
import { openSheet, view } from "../foundation/view.svelte";
import { answersOf, joinedAnswers, reviewBatch } from "./review";

export const weekly = $state({
  step: 0,
  answers: ["", "", "", "", ""],
  /** the answers as stored when the sheet opened, joined as the review joins them */
  joined: "",
});

export const weeklySlice: Slice = {
  reset() {
    weekly.step = 0;
    weekly.answers = ["", "", "", "", ""];
    weekly.joined = "";
  },
  sheetOpened() {
    weekly.step = 0;
  },
  draft() {
    return view.sheet === "weekly" ? { ...weekly, answers: [...weekly.answers] } : null;
  },
  takeDraft(kept) {
    Object.assign(weekly, kept);
  },
};

/** Whether the review holds answers typed since it opened. */
export function weeklyTyped(): boolean {
  const stored = view.record ? answersOf(view.record) : [];
  return weekly.answers.some((answer, i) => answer !== (stored[i] ?? ""));
}

/** Opens the review of the week of the day in view, on a copy of its entry. */
export function openWeekly(): void {
  const week = namedEntry(session.records, "week", session.periodKeys.week);
  weekly.answers = answersOf(week);
  weekly.joined = joinedAnswers(weekly.answers);
  openSheet("weekly", { ...week });
}

/** On failure the sheet stays on its last step with the answers and the error. */
export function saveWeekly(): Promise<boolean> {
  const working = view.sheet === "weekly" ? view.record : null;
  if (!working) return Promise.resolve(false);
  return saveBatch(reviewBatch(session.records, working, weekly.answers, weekly.joined));
}
