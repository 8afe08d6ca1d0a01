// The 30-second clock tick and the midnight rollover.
import { localDate } from "./dates";

export interface ClockView {
  now: Date;
  today: string;
  day: string;
  sheet: string;
}

/**
 * Moves the clock to the moment given. On a new date the day in view follows when it was
 * today and nobody is in the middle of typing (holdsInput) or looking at a sheet; today
 * always moves.
 */
export function tickClock(view: ClockView, moment: Date, holdsInput = false): void {
  const sameMinute =
    Math.floor(moment.getTime() / 60000) === Math.floor(view.now.getTime() / 60000) &&
    localDate(moment) === localDate(view.now);
  if (!sameMinute) view.now = moment;
  const date = localDate(moment);
  if (date === view.today) return;
  if (view.day === view.today && !view.sheet && !holdsInput) view.day = date;
  view.today = date;
}
