// The 30-second clock tick and the midnight rollover.
import type { App } from "./app.svelte";
import { localDate } from "./dates";
import { showPage } from "./view.svelte";

export interface ClockView {
  now: Date;
  today: string;
  day: string;
  sheet: string;
}

/**
 * Moves the clock to the moment given. On a new date the day in view follows when it was
 * today and nobody is in the middle of typing (holdsInput) or looking at a sheet; today
 * always moves. showDay moves the day in view.
 */
export function tickClock(
  view: ClockView,
  moment: Date,
  holdsInput = false,
  showDay: (day: string) => void = (day) => {
    view.day = day;
  },
): void {
  const sameMinute =
    Math.floor(moment.getTime() / 60000) === Math.floor(view.now.getTime() / 60000) &&
    localDate(moment) === localDate(view.now);
  if (!sameMinute) view.now = moment;
  const date = localDate(moment);
  if (date === view.today) return;
  if (view.day === view.today && !view.sheet && !holdsInput) showDay(date);
  view.today = date;
}

/** The app's tick: the day moves the way every page change moves it, so drafts stay with their day. */
export function tickView(app: App, moment: Date): void {
  const { view } = app;
  tickClock(view, moment, app.features.holdsInput(), (day) => showPage(app, view.page, day));
}
