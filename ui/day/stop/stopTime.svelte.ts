// The minutes left before the day's stop time and the task they no longer leave room for,
// derived from the day entry, its tasks, the preference and the clock.
import { prefs } from "../../foundation/prefs.svelte";
import { session } from "../../foundation/session.svelte";
import { view } from "../../foundation/view.svelte";
import { minutesLeft, stopSuggestion } from "./suggestion";

class StopTime {
  minutesLeft = $derived(minutesLeft(session.dayEntry, view.now, session.sample));
  suggestion = $derived(
    stopSuggestion(session.dayEntry, session.dayOthers, {
      tips: prefs.tips,
      day: view.day,
      today: view.today,
      minutesLeft: this.minutesLeft,
    }),
  );
}

export const stopTime = new StopTime();
