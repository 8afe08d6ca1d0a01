import { entryName, isActive, isInboxItem, namedEntry, type EntryRecord, type Kind } from "./entries";
import type { PeriodKeys } from "./dates";

let collator: Intl.Collator | undefined;

/** Locale-aware text order; one collator serves the whole UI. */
export function collate(a: string, b: string): number {
  collator ??= new Intl.Collator();
  return collator.compare(a, b);
}

export type ActiveGroups = { all: EntryRecord[] } & Record<Kind, EntryRecord[]>;

/** The active entries, all of them and by kind, in journal order, gathered in one pass. */
export function activeByKind(records: readonly EntryRecord[]): ActiveGroups {
  const groups: ActiveGroups = { all: [], task: [], day: [], project: [], note: [], week: [], season: [], year: [], goal: [] };
  for (const record of records) {
    if (!isActive(record)) continue;
    groups.all.push(record);
    groups[record.$kind]?.push(record);
  }
  return groups;
}

/** Oldest first, then by title, then by path. */
export function inboxOf(tasks: readonly EntryRecord[]): EntryRecord[] {
  return tasks
    .filter(isInboxItem)
    .sort(
      (a, b) =>
        collate(a.created ?? "", b.created ?? "") ||
        collate(a.title ?? "", b.title ?? "") ||
        collate(a.$path, b.$path),
    );
}

/** Newest first; day paths differ only in their date. */
export function newestFirst(days: readonly EntryRecord[]): EntryRecord[] {
  return [...days].sort((a, b) => (a.$path < b.$path ? 1 : a.$path > b.$path ? -1 : 0));
}

/** The last day before the given one that was lived, not only planned ahead. */
export function previousDayOf(days: readonly EntryRecord[], day: string): EntryRecord | undefined {
  return days.find((entry) => entryName(entry) < day && entry.planned !== "yes");
}

/** The tasks dated on the day, unfinished ones first, each group in journal order. */
export function tasksOfDay(tasks: readonly EntryRecord[], day: string): EntryRecord[] {
  const open: EntryRecord[] = [];
  const done: EntryRecord[] = [];
  for (const task of tasks) if (task.date === day) (task.done === "yes" ? done : open).push(task);
  return open.concat(done);
}

const periodKinds: Record<string, keyof PeriodKeys | undefined> = { week: "week", season: "season", year: "year" };

/** The entry of the period page in view, or none on other pages. */
export function periodEntryOf(records: readonly EntryRecord[], page: string, keys: PeriodKeys): EntryRecord | null {
  const kind = periodKinds[page];
  return kind ? namedEntry(records, kind, keys[kind]) : null;
}
