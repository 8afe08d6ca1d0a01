// The week block, the week strip and the promises: views over the journal for one Monday.
import type { Caches } from "../foundation/caches";
import { addDays } from "../foundation/dates";
import { isDatedDay } from "../foundation/collections";
import { entryName, isActive, kindFolders, type EntryRecord } from "../foundation/entries";
import { recordAt } from "../foundation/positions";
import { count, isDone } from "../foundation/fields";
import { isMovedTwice } from "../common/tasks/rules";

/** The seven dates of the week that starts on the Monday. */
export function weekDates(monday: string): string[] {
  return Array.from({ length: 7 }, (_, index) => addDays(monday, index));
}

/**
 * The week's active days, newest first, from the days as the session lists them (newest
 * first). A day file not named by a date belongs to no week.
 */
export function weekDays(days: readonly EntryRecord[], monday: string): EntryRecord[] {
  const sunday = addDays(monday, 6);
  return days.filter((day) => {
    const name = entryName(day);
    return name >= monday && name <= sunday && isDatedDay(day);
  });
}

/** Priorities done and planned over the closed days; missing counts are none. */
export function prioritiesSum(days: readonly EntryRecord[]): string {
  let done = 0;
  let planned = 0;
  for (const day of days) {
    done += count(day, "mainDone");
    planned += count(day, "mainCount");
  }
  return `${done} / ${planned}`;
}

/** Tasks that keep moving, wherever they are dated. */
export function movingTasks(tasks: readonly EntryRecord[]): EntryRecord[] {
  return tasks.filter(isMovedTwice);
}

/**
 * Which of the dates have an active task (done or not) or an active day entry, for the strip's
 * marks; looked up by date, so a change anywhere in the journal costs seven lookups.
 */
export function markedDates(
  caches: Caches,
  tasksByDate: ReadonlyMap<string, readonly EntryRecord[]>,
  records: readonly EntryRecord[],
  dates: readonly string[],
): Set<string> {
  const hasDay = (date: string) => {
    const day = recordAt(caches, records, `${kindFolders.day}/${date}.md`);
    return !!day && isActive(day);
  };
  return new Set(dates.filter((date) => tasksByDate.has(date) || hasDay(date)));
}

/** Unfinished tasks promised to someone, in journal order. */
export function promisesOf(tasks: readonly EntryRecord[]): EntryRecord[] {
  return tasks.filter((task) => !!task.person && !isDone(task));
}
