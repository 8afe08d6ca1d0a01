// The minutes left before the day's stop time and the task they no longer leave room for,
// derived from the day entry, its tasks, the preference and the clock.
import type { App } from "../../foundation/app.svelte";
import type { Slice } from "../../foundation/state.svelte";
import { minutesLeft, stopSuggestion } from "./suggestion";

class StopTime {
  private readonly app: App;

  constructor(app: App) {
    this.app = app;
  }

  minutesLeft = $derived.by(() => minutesLeft(this.app.session.dayEntry, this.app.view.now, this.app.session.sample));
  suggestion = $derived.by(() =>
    stopSuggestion(this.app.session.dayEntry, this.app.session.dayOthers, {
      tips: this.app.prefs.tips,
      day: this.app.view.day,
      today: this.app.view.today,
      minutesLeft: this.minutesLeft,
    }),
  );
}

export const stopTimePiece: Slice<StopTime> = { initial: (app) => new StopTime(app) };
