import type { Caches } from "./caches";
import { addDays } from "./dates";
import { entryName, isActiveTask, type EntryRecord } from "./entries";
import { count, flagText, isClosed, isDone, isMain } from "./fields";

/** Updates replace the record with the same path in place; new paths are appended in order. */
export function mergeEntries(
  caches: Caches,
  records: readonly EntryRecord[],
  updates: readonly EntryRecord[],
): EntryRecord[] {
  const positions = caches.positions.of(records);
  if (positions.unique) {
    // Costs the updates, not the journal: a save touches a few records of thousands.
    const merged = records.slice();
    const added = new Map<string, number>();
    for (const record of updates) {
      const i = positions.at.get(record.$path) ?? added.get(record.$path);
      if (i === undefined) added.set(record.$path, merged.push(record) - 1);
      else merged[i] = record;
    }
    return merged;
  }
  const byPath = new Map<string, EntryRecord>();
  for (const record of records) byPath.set(record.$path, record);
  for (const record of updates) byPath.set(record.$path, record);
  return [...byPath.values()];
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
