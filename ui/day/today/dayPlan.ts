// The day plan of an open day: the priorities' counter, the focus button, the add field and
// the first day's hint.
import type { App } from "../../foundation/app.svelte";
import type { EntryRecord } from "../../foundation/entries";
import { isDone } from "../../foundation/fields";
import { hasRoomForPriority } from "../priorities";

/** Done priorities, " / ", all priorities. */
export function priorityCounter(priorities: readonly EntryRecord[]): string {
  return `${priorities.filter(isDone).length} / ${priorities.length}`;
}

/** The task the focus button starts on; none, and no button, when every task is done. */
export function focusTarget(
  priorities: readonly EntryRecord[],
  others: readonly EntryRecord[],
): EntryRecord | undefined {
  return priorities.find((task) => !isDone(task)) ?? others.find((task) => !isDone(task));
}

export function addPlaceholder(app: App, priorities: number): string {
  const { translate } = app;
  return hasRoomForPriority(priorities) ? translate("Добавить главное дело") : translate("Добавить дело");
}

/** On the user's first day the plan says how a task is finished and where the evening is. */
export function firstDayTip(guide: boolean, sample: boolean, lastLived: EntryRecord | undefined): boolean {
  return guide && !sample && !lastLived;
}
