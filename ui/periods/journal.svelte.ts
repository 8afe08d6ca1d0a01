// What the longer view reads from the whole journal, derived once per change of the records
// rather than on every visit, so the week strip, the week block and the right-hand column
// draw from ready lists however large the journal is.
import { session } from "../foundation/session.svelte";
import { markedDates, movingTasks, promisesOf, weekDates } from "./week";

class LongerView {
  marked = $derived(markedDates(session.tasksByDate, session.records, weekDates(session.periodKeys.week)));
  moving = $derived(movingTasks(session.activeTasks));
  promises = $derived(promisesOf(session.activeTasks));
}

export const longer = new LongerView();
