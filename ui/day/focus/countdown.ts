// The timer's length and how its seconds left read.
import type { EntryRecord } from "../../foundation/entries";
import { count } from "../../foundation/fields";

/** A task without a duration is given this many minutes. */
const defaultMinutes = 25;
const longestMinutes = 180;

/** The task's duration in seconds: 25 minutes without one, at least one minute and at most 180. */
export function focusSeconds(task: EntryRecord): number {
  const minutes = count(task, "minutes") || defaultMinutes;
  return Math.min(longestMinutes, Math.max(1, minutes)) * 60;
}

const pad = (value: number) => String(value).padStart(2, "0");

/** Minutes, at least two digits, and seconds: 25:00, 180:00, 00:00. */
export function clockText(seconds: number): string {
  return `${pad(Math.floor(seconds / 60))}:${pad(seconds % 60)}`;
}

/** The whole minutes the sidebar shows, a started minute counted. */
export function minutesShown(seconds: number): number {
  return Math.ceil(seconds / 60);
}
