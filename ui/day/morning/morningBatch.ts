// What saving the morning plan writes, in this order: the day, the season anchor when the
// journal has none, the first task, the task picked from the Inbox, the restart's agreement.
import type { App } from "../../foundation/app.svelte";
import { weekStart } from "../../foundation/dates";
import { anchorPath, type EntryRecord } from "../../foundation/entries";
import { flagText } from "../../foundation/fields";
import { recordAt } from "../../foundation/positions";
import { newTask } from "../createTask";
import { hasRoomForPriority } from "../priorities";
import { anchorEntry } from "../../foundation/anchor";

export interface MorningPlan {
  /** the day in view */
  day: string;
  today: string;
  /** the day's entry as held, or its unsaved new one */
  dayEntry: EntryRecord;
  /** how many priorities the day has */
  priorities: number;
  intent: string;
  first: string;
  /** started from the restart page after a pause */
  resumed: boolean;
  /** the restart page's agreement; used only when resumed */
  agreement: string;
  /** the restart page's intention, changed on a day that has one; null when left as it was */
  retyped: string | null;
  /** an Inbox task chosen to go with the plan */
  picked?: EntryRecord;
}

/** A day's intention as its one-line field shows it: the lines of the body joined by spaces. */
export function intentionLine(body: string): string {
  return body.trim().replace(/\s*\n\s*/g, " ");
}

/**
 * A day that already has an intention keeps it, with whatever else its body holds, unless the
 * restart page's field, which shows it, was changed to another; a field left blank writes nothing.
 */
function bodyOf(dayEntry: EntryRecord, plan: MorningPlan): string {
  if (!dayEntry.$body.trim()) return plan.intent.trim();
  const retyped = plan.resumed ? (plan.retyped ?? "").trim() : "";
  return retyped && retyped !== intentionLine(dayEntry.$body) ? retyped : dayEntry.$body;
}

export function morningBatch(app: App, records: readonly EntryRecord[], plan: MorningPlan): EntryRecord[] {
  const { translate, caches } = app;
  const { day, dayEntry } = plan;
  const batch: EntryRecord[] = [
    {
      ...dayEntry,
      $body: bodyOf(dayEntry, plan),
      planned: flagText(day > plan.today),
      resumed: flagText(plan.resumed),
    },
  ];
  // At the date in force, today's Monday, whatever day is planned: the grid stays where it was.
  if (!recordAt(caches, records, anchorPath)) batch.push(anchorEntry(app, weekStart(plan.today)));
  const first = newTask(plan.first, day, hasRoomForPriority(plan.priorities));
  if (first) batch.push(first);
  const starred = plan.priorities + (first?.main ? 1 : 0);
  // Dated, not moved: an Inbox task had no date, so there is no move to count.
  if (plan.picked) batch.push({ ...plan.picked, date: day, main: flagText(hasRoomForPriority(starred)) });
  const agreement = plan.resumed && newTask(plan.agreement, day, false, "", translate("Договорённость"));
  if (agreement) batch.push(agreement);
  return batch;
}
