// For the day's tests: the features' test journal, with the day's own state at hand.
import { openedJournal as openedFoundation } from "../common/fakeJournal";
import { eveningSlice } from "./evening/evening.svelte";
import { focusSlice } from "./focus/focus.svelte";
import { inboxSlice } from "./inbox/inbox.svelte";
import { planSlice } from "./morning/plan.svelte";
import { restartSlice } from "./restart/restart.svelte";
import { stopTimePiece } from "./stop/stopTime.svelte";

export { record } from "../common/fakeJournal";

/** An app in front of a fake host holding `files`, the journal open, and the day's state at hand. */
export async function openedJournal(files: Iterable<[string, string]> = []) {
  const opened = await openedFoundation(files);
  const { app } = opened;
  return {
    ...opened,
    plan: app.of(planSlice),
    restart: app.of(restartSlice),
    timer: app.of(focusSlice),
    evening: app.of(eveningSlice),
    inbox: app.of(inboxSlice),
    stopTime: app.of(stopTimePiece),
  };
}
