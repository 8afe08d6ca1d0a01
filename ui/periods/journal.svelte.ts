// What the longer view reads from the whole journal, derived once per change of the records
// rather than on every visit, so the week strip, the week block and the right-hand column
// draw from ready lists however large the journal is.
import type { App } from "../foundation/app.svelte";
import type { Slice } from "../foundation/state.svelte";
import { markedDates, movingTasks, promisesOf, weekDates } from "./week";

class LongerView {
  private readonly app: App;

  constructor(app: App) {
    this.app = app;
  }

  marked = $derived.by(() =>
    markedDates(
      this.app.caches,
      this.app.session.tasksByDate,
      this.app.session.records,
      weekDates(this.app.session.periodKeys.week),
    ),
  );
  moving = $derived.by(() => movingTasks(this.app.session.activeTasks));
  promises = $derived.by(() => promisesOf(this.app.session.activeTasks));
}

export const longerPiece: Slice<LongerView> = { initial: (app) => new LongerView(app) };
