// Where the tour and the one-minute example stand. Every sheet opens at the example's first
// step with no choice picked; the example's own texts last until the tour is opened again.
import type { App } from "../foundation/app.svelte";
import type { Slice } from "../foundation/state.svelte";
import { setPref } from "../foundation/prefs.svelte";
import { openSheet } from "../foundation/view.svelte";
import { lessons } from "./lessons";

const initial = () => ({
  step: 0,
  lessonAnswer: -1,
  /** Set while the example hands back to the tour, which then keeps the example as it is. */
  keepExample: false,
});
const freshExample = (app: App) => ({
  task: app.translate("Купить яблоки по дороге домой"),
  ticked: false,
  line: "",
});

/** The one-minute example's own texts, which last until the tour is opened again. */
export const examplePiece: Slice<ReturnType<typeof freshExample>> = { initial: freshExample };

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

export function chooseLesson(app: App, index: number): void {
  const tour = app.of(tourSlice);
  setPref(app, "lesson", index);
  tour.lessonAnswer = -1;
}

export function currentLesson(app: App): number {
  const { prefs } = app;
  return lessonIndex(prefs.lesson);
}

/** "Все темы": back to the tour with the example kept for later. */
export function backToTopics(app: App): void {
  app.of(tourSlice).keepExample = true;
  openSheet(app, "tour");
}

export const tourSlice: Slice<ReturnType<typeof initial>> = {
  initial,
  sheetOpened(tour, app) {
    const keepExample = tour.keepExample;
    Object.assign(tour, initial());
    if (app.view.sheet === "tour" && !keepExample) Object.assign(app.of(examplePiece), freshExample(app));
  },
};
