// What finishing a day writes, in this order: the closed day with the carried tasks, the next
// day's carried intention, the one step for tomorrow.
import type { Caches } from "../../foundation/caches";
import { entryName, namedEntry, type EntryRecord } from "../../foundation/entries";
import { flagText, isClosed, isPlanned } from "../../foundation/fields";
import { carryTarget, closeDay } from "../../foundation/transforms";
import { newTask } from "../createTask";

export type Outcome = "asPlanned" | "different";

/** The button that reads as chosen: an absent outcome reads as "Удалось". */
export function outcomeOf(record: EntryRecord): Outcome {
  return record.eveningOutcome === "different" ? "different" : "asPlanned";
}

/** The day that takes the evening's carried work: the next day, or today for a day closed late. */
export function nextDayOf(caches: Caches, records: readonly EntryRecord[], day: string, today: string): EntryRecord {
  return namedEntry(caches, records, "day", carryTarget(day, today));
}

/** The intention can go on only into a day that has none of its own and is still open. */
export function canCarryIntention(record: EntryRecord, next: EntryRecord): boolean {
  return !!record.$body.trim() && !next.$body.trim() && !isClosed(next);
}

export interface EveningInput {
  /** the sheet's copy of the day, with what was typed into it */
  record: EntryRecord;
  dayTasks: readonly EntryRecord[];
  carry: readonly string[];
  carryIntent: boolean;
  step: string;
  today: string;
}

export function eveningBatch(caches: Caches, records: readonly EntryRecord[], evening: EveningInput): EntryRecord[] {
  const { record, today } = evening;
  const review = record.review?.trim() ? record.review : "";
  const toSelf = record.toSelf?.trim() ? record.toSelf : "";
  const batch = closeDay({ ...record, review, toSelf }, evening.dayTasks, evening.carry, today);
  if (outcomeOf(record) !== "different") return batch;
  const next = nextDayOf(caches, records, entryName(record), today);
  const target = entryName(next);
  if (evening.carryIntent && canCarryIntention(record, next)) {
    // A plan is a day still ahead: today keeps what it was.
    batch.push({ ...next, $body: record.$body, planned: flagText(target > today || isPlanned(next)) });
  }
  const step = newTask(evening.step, target);
  if (step) batch.push(step);
  return batch;
}
