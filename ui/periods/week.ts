// The week block, the week strip and the promises: views over the journal for one Monday.
import { addDays } from "../foundation/dates";
import { isDatedDay } from "../foundation/collections";
import { entryName, type EntryRecord } from "../foundation/entries";
import { count, isDone } from "../foundation/fields";
import { isMovedTwice } from "../day/tasks/rules";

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

/** The dates that have a task (done or not) or a day entry, for the strip's marks. */
export function markedDates(tasks: readonly EntryRecord[], days: readonly EntryRecord[]): Set<string> {
  const marked = new Set<string>();
  for (const task of tasks) if (task.date) marked.add(task.date);
  for (const day of days) marked.add(entryName(day));
  return marked;
}

/** Unfinished tasks promised to someone, in journal order. */
export function promisesOf(tasks: readonly EntryRecord[]): EntryRecord[] {
  return tasks.filter((task) => !!task.person && !isDone(task));
}
