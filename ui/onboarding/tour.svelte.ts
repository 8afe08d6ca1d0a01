// Where the tour and the one-minute example stand. Every sheet opens at the example's first
// step with no choice picked; the example's own texts last until the tour is opened again.
import type { Slice } from "../foundation/features";
import { prefs, setPref } from "../foundation/prefs.svelte";
import { translate } from "../foundation/translate";
import { openSheet, view } from "../foundation/view.svelte";
import { lessons } from "./lessons";

const initial = () => ({ step: 0, lessonAnswer: -1 });
const freshExample = () => ({ task: translate("Купить яблоки по дороге домой"), ticked: false, line: "" });

export const tour = $state(initial());
export const example = $state(freshExample());

/** Set while the example hands back to the tour, which then keeps the example as it is. */
let keepExample = false;

/** The lesson the tour shows: the stored one, or the first when that is not in the table. */
export function lessonIndex(stored: unknown): number {
  return typeof stored === "number" && Number.isInteger(stored) && stored >= 0 && stored < lessons.length ? stored : 0;
}

/** The lesson after `index`; the first lesson's choice leads to the focus or the project lesson. */
export function nextLesson(index: number, answer: number): number {
  if (index === 0 && answer === 0) return lessons.findIndex((lesson) => lesson.id === "focus");
  if (index === 0 && answer === 1) return lessons.findIndex((lesson) => lesson.id === "project");
  return Math.min(index + 1, lessons.length - 1);
}

export function chooseLesson(index: number): void {
  setPref("lesson", index);
  tour.lessonAnswer = -1;
}

export function currentLesson(): number {
  return lessonIndex(prefs.lesson);
}

/** "Все темы": back to the tour with the example kept for later. */
export function backToTopics(): void {
  keepExample = true;
  openSheet("tour");
}

export const tourSlice: Slice = {
  reset() {
    Object.assign(tour, initial());
  },
  sheetOpened() {
    Object.assign(tour, initial());
    if (view.sheet === "tour" && !keepExample) Object.assign(example, freshExample());
    keepExample = false;
  },
};
