import type { PeriodKeys } from "../dates";
import { kindFolders, newEntry, type EntryRecord } from "../entries";
import { moveTask } from "../transforms";
import type { GoalKind } from "./state.svelte";
import { stopMinutes } from "./stopTime";

/**
 * The edited record as it is written, or null while its title is blank. `stored` is the
 * record with the same path in the journal, if the entry exists.
 */
export function editedRecord(sheet: EntryRecord, stored: EntryRecord | undefined, stop: string): EntryRecord | null {
  const record: EntryRecord = { ...sheet };
  if (!record.title?.trim()) return null;
  if (record.$kind === "day") record.stop = stopMinutes(stop);
  if (record.$kind === "task") {
    const date = record.date ?? "";
    if (stored && (stored.date ?? "") !== date) {
      // Counted against the stored date, so moving a task back and forth never lowers the count.
      record.moves = moveTask(stored, date).moves ?? "";
      record.main = "";
    }
    if (!date) record.main = "";
  }
  return record;
}

export interface NewGoal {
  text: string;
  kind: GoalKind;
  keys: PeriodKeys;
}

/** What the editor's save writes: a goal created with its project goes first. */
export function editorBatch(
  sheet: EntryRecord,
  stored: EntryRecord | undefined,
  stop: string,
  goal: NewGoal,
): EntryRecord[] | null {
  const record = editedRecord(sheet, stored, stop);
  if (!record) return null;
  const title = goal.text.trim();
  if (record.$kind !== "project" || !title) return [record];
  const created: EntryRecord = {
    ...newEntry("goal", title),
    period: kindFolders[goal.kind],
    date: goal.keys[goal.kind],
  };
  record.goal = created.uid;
  return [created, record];
}
