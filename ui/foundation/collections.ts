import type { Caches } from "./caches";
import { entryName, isActive, isInboxItem, namedEntry, type EntryRecord, type Kind } from "./entries";
import { isDate, type PeriodKeys } from "./dates";
import { isDone, isPlanned } from "./fields";
import { atOnce, type Steps } from "./slices";
import { sortSteps } from "./sortSteps";

// Tasks looked at between two chances to pause.
const stride = 2048;

let collator: Intl.Collator | undefined;

/** Locale-aware text order; one collator serves the whole UI. */
function collate(a: string, b: string): number {
  if (a === b) return 0;
  collator ??= new Intl.Collator();
  return collator.compare(a, b);
}

/** YYYY-MM-DD as the number YYYYMMDD, or -1 for any other text. */
function dayNumber(text: string): number {
  if (text.length !== 10) return -1;
  let day = 0;
  for (let i = 0; i < 10; i++) {
    const code = text.charCodeAt(i);
    if (i === 4 || i === 7) {
      if (code !== 45) return -1;
    } else if (code >= 48 && code <= 57) day = day * 10 + code - 48;
    else return -1;
  }
  return day;
}

/**
 * Two date fields in the collator's order. Two dates are compared as numbers, an order every
 * collation agrees with, which spares the slow collator nearly every call.
 */
function compareDates(a: string, b: string): number {
  const x = dayNumber(a);
  const y = dayNumber(b);
  return x >= 0 && y >= 0 ? x - y : collate(a, b);
}

export type ActiveGroups = { all: EntryRecord[] } & Record<Kind, EntryRecord[]>;

/** The active entries, all of them and by kind, in journal order, gathered in one pass. */
export function activeByKind(records: readonly EntryRecord[]): ActiveGroups {
  const groups: ActiveGroups = {
    all: [],
    task: [],
    day: [],
    project: [],
    note: [],
    week: [],
    season: [],
    year: [],
    goal: [],
  };
  for (const record of records) {
    if (!isActive(record)) continue;
    groups.all.push(record);
    groups[record.$kind]?.push(record);
  }
  return groups;
}

/** The archived entries in journal order: the Archive page's list. */
export function archivedOf(records: readonly EntryRecord[]): EntryRecord[] {
  return records.filter((record) => !isActive(record));
}

/** Among Inbox items created on the same day: by title, then by path, in the collator's order. */
function titleThenPath(a: EntryRecord, b: EntryRecord): number {
  return collate(a.title ?? "", b.title ?? "") || collate(a.$path, b.$path);
}

/** The Inbox order: oldest first, then by title, then by path, in the collator's order. */
export function inboxOrder(a: EntryRecord, b: EntryRecord): number {
  return compareDates(a.created ?? "", b.created ?? "") || titleThenPath(a, b);
}

/** A record with its creation date as a day number, read once for a whole sort. */
interface Created {
  record: EntryRecord;
  day: number;
  text: string;
}

function withCreated(records: readonly EntryRecord[]): Created[] {
  return records.map((record) => {
    const text = record.created ?? "";
    return { record, day: dayNumber(text), text };
  });
}

/** compareDates of the two creation dates read beforehand. */
function compareCreated(a: Created, b: Created): number {
  return a.day >= 0 && b.day >= 0 ? a.day - b.day : collate(a.text, b.text);
}

/** The Inbox items in inboxOrder. */
export function inboxOf(tasks: readonly EntryRecord[]): EntryRecord[] {
  return atOnce(inboxSteps(tasks));
}

/** inboxOf as steps: the Inbox of a large journal is sorted in slices. */
export function* inboxSteps(tasks: readonly EntryRecord[]): Steps<EntryRecord[]> {
  const items = withCreated(tasks.filter(isInboxItem));
  yield;
  const sorted = yield* sortSteps(items, (a, b) => compareCreated(a, b) || titleThenPath(a.record, b.record));
  return sorted.map((item) => item.record);
}

/** Newest first; day paths differ only in their date. */
export function pathsDescending(a: EntryRecord, b: EntryRecord): number {
  return a.$path < b.$path ? 1 : a.$path > b.$path ? -1 : 0;
}

export function newestFirst(days: readonly EntryRecord[]): EntryRecord[] {
  return [...days].sort(pathsDescending);
}

/**
 * Whether a day entry's file is named by a calendar date. Other day files (a sync tool's
 * conflict copy such as 2026-03-03.sync-conflict-….md) are entries like any other, but they
 * name no day: comparing such a name with a date, or formatting it as one, gives a wrong day.
 */
export function isDatedDay(day: EntryRecord): boolean {
  return isDate(entryName(day));
}

/** The last day before the given one that was lived, not only planned ahead, among dated days. */
export function previousDayOf(days: readonly EntryRecord[], day: string): EntryRecord | undefined {
  return days.find((entry) => entryName(entry) < day && !isPlanned(entry) && isDatedDay(entry));
}

/** The tasks dated on the day, unfinished ones first, each group in journal order. */
export function tasksOfDay(tasks: readonly EntryRecord[], day: string): EntryRecord[] {
  const open: EntryRecord[] = [];
  const done: EntryRecord[] = [];
  for (const task of tasks) if (task.date === day) (isDone(task) ? done : open).push(task);
  return open.concat(done);
}

const periodKinds: Record<string, keyof PeriodKeys | undefined> = { week: "week", season: "season", year: "year" };

/** The entry of the period page in view, or none on other pages. */
export function periodEntryOf(
  caches: Caches,
  records: readonly EntryRecord[],
  page: string,
  keys: PeriodKeys,
): EntryRecord | null {
  const kind = periodKinds[page];
  return kind ? namedEntry(caches, records, kind, keys[kind]) : null;
}

export function isNotesEntry(record: EntryRecord): boolean {
  return record.$kind === "note" || (record.$kind === "day" && !!(record.review || record.toSelf));
}

/** Newest first; undated ones last. */
export function createdDescending(a: EntryRecord, b: EntryRecord): number {
  return compareDates(b.created ?? "", a.created ?? "");
}

/** Notes and the days with words written about them. */
export function notesOf(active: readonly EntryRecord[]): EntryRecord[] {
  return withCreated(active.filter(isNotesEntry))
    .sort((a, b) => compareCreated(b, a))
    .map((item) => item.record);
}

/** The dated tasks by their date, each list in journal order. */
export function tasksByDateOf(tasks: readonly EntryRecord[]): Map<string, EntryRecord[]> {
  return atOnce(tasksByDateSteps(tasks));
}

/** tasksByDateOf as steps. */
export function* tasksByDateSteps(tasks: readonly EntryRecord[]): Steps<Map<string, EntryRecord[]>> {
  const byDate = new Map<string, EntryRecord[]>();
  for (let i = 0; i < tasks.length; i++) {
    if (i % stride === stride - 1) yield;
    const task = tasks[i];
    if (!task.date) continue;
    const list = byDate.get(task.date);
    if (list) list.push(task);
    else byDate.set(task.date, [task]);
  }
  return byDate;
}
