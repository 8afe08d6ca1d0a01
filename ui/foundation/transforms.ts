import { addDays } from "./dates";
import { entryName, isActiveTask, type EntryRecord } from "./entries";
import { count, flagText, isClosed, isDone, isMain } from "./fields";

/** Lists this function made: their paths are unique, so the next merge need not check. */
const merged = new WeakSet<readonly EntryRecord[]>();

/** How a list came from another by a merge: the records replaced (old to new) and appended. */
export interface MergeChange {
  base: readonly EntryRecord[];
  replaced: Map<EntryRecord, EntryRecord>;
  added: EntryRecord[];
}

const changes = new WeakMap<readonly EntryRecord[], MergeChange>();

/** What the merge that made this list changed, so derived lists can be patched, not rebuilt. */
export function mergeChange(records: readonly EntryRecord[]): MergeChange | undefined {
  return changes.get(records);
}

/** Updates replace the record with the same path in place; new paths are appended in order. */
export function mergeEntries(records: readonly EntryRecord[], updates: readonly EntryRecord[]): EntryRecord[] {
  let result: EntryRecord[];
  if (merged.has(records)) {
    // A save changes a few records of many: one pass that looks each path up among the few.
    const pending = new Map<string, EntryRecord>();
    for (const record of updates) pending.set(record.$path, record);
    const replaced = new Map<EntryRecord, EntryRecord>();
    result = records.map((record) => {
      const update = pending.get(record.$path);
      if (!update) return record;
      pending.delete(record.$path);
      replaced.set(record, update);
      return update;
    });
    const added = [...pending.values()];
    result.push(...added);
    changes.set(result, { base: records, replaced, added });
    // One step back is all a patch needs; the list before keeps none, so older lists can go.
    changes.delete(records);
  } else {
    const byPath = new Map<string, EntryRecord>();
    for (const record of records) byPath.set(record.$path, record);
    for (const record of updates) byPath.set(record.$path, record);
    result = [...byPath.values()];
  }
  merged.add(result);
  return result;
}

/** Only moving an unfinished task from its date to a later one counts as a move. */
export function moveTask(task: EntryRecord, date: string): EntryRecord {
  const moved: EntryRecord = { ...task, date, main: "" };
  if (date && task.date && date > task.date && !isDone(task)) {
    moved.moves = String(Math.min(999, count(task, "moves") + 1));
  }
  return moved;
}

/**
 * Where a closed day hands its carried work: the next day, or today when the day is closed
 * late, so nothing is sent to a day that is already past.
 */
export function carryTarget(date: string, today: string): string {
  const next = addDays(date, 1);
  return next > today ? next : today;
}

/** The closed day followed by the carried tasks, each moved on to the carry target. */
export function closeDay(
  day: EntryRecord,
  tasks: readonly EntryRecord[],
  carry: readonly string[],
  today: string,
): EntryRecord[] {
  const date = entryName(day);
  const ownTasks = tasks.filter((task) => isActiveTask(task) && task.date === date);
  const closed: EntryRecord = { ...day, planned: "", closed: flagText(true) };
  if (!isClosed(day)) {
    const priorities = ownTasks.filter(isMain);
    closed.mainCount = String(priorities.length);
    closed.mainDone = String(priorities.filter(isDone).length);
  }
  const carried = new Set(carry);
  const moved = ownTasks
    .filter((task) => carried.has(task.uid ?? "") && !isDone(task))
    .map((task) => moveTask(task, carryTarget(date, today)));
  return [closed, ...moved];
}
