import { entryName, isActive, isInboxItem, namedEntry, type EntryRecord, type Kind } from "./entries";
import { isDate, type PeriodKeys } from "./dates";
import { isDone, isPlanned } from "./fields";
import { mergeChange, type MergeChange } from "./transforms";

let collator: Intl.Collator | undefined;

/** Locale-aware text order; one collator serves the whole UI. */
export function collate(a: string, b: string): number {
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
export function compareDates(a: string, b: string): number {
  const x = dayNumber(a);
  const y = dayNumber(b);
  return x >= 0 && y >= 0 ? x - y : collate(a, b);
}

export type ActiveGroups = { all: EntryRecord[] } & Record<Kind, EntryRecord[]>;

const grouped = new WeakMap<readonly EntryRecord[], ActiveGroups>();
/** How a group list came from the one before it, for the lists derived from a group. */
const groupChanges = new WeakMap<readonly EntryRecord[], MergeChange>();

function groupAll(records: readonly EntryRecord[]): ActiveGroups {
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

/**
 * The groups before a save, with the saved records put in: a group the save did not touch
 * stays the same list. None when a record changed kind or became active again, as its place
 * among the others is then to be found anew.
 */
function patchGroups(before: ActiveGroups, change: MergeChange): ActiveGroups | null {
  const touched = new Set<keyof ActiveGroups>(["all"]);
  for (const [old, now] of change.replaced) {
    if (old.$kind !== now.$kind || (isActive(now) && !isActive(old))) return null;
    touched.add(now.$kind);
  }
  for (const record of change.added) touched.add(record.$kind);
  if ([...touched].some((key) => !before[key])) return null;
  const groups = { ...before };
  for (const key of touched) {
    const list: EntryRecord[] = [];
    const replaced = new Map<EntryRecord, EntryRecord>();
    for (const record of before[key]) {
      const now = change.replaced.get(record);
      if (now === undefined) list.push(record);
      else {
        replaced.set(record, now);
        if (isActive(now)) list.push(now);
      }
    }
    const added = change.added.filter((record) => isActive(record) && (key === "all" || record.$kind === key));
    list.push(...added);
    groupChanges.set(list, { base: before[key], replaced, added });
    // As with the journal's lists: one step back, so older group lists can go.
    groupChanges.delete(before[key]);
    groups[key] = list;
  }
  return groups;
}

/**
 * The active entries, all of them and by kind, in journal order, gathered in one pass; after
 * a save, patched from the groups before it.
 */
export function activeByKind(records: readonly EntryRecord[]): ActiveGroups {
  const known = grouped.get(records);
  if (known) return known;
  const change = mergeChange(records);
  const before = change && grouped.get(change.base);
  const groups = (before && change && patchGroups(before, change)) || groupAll(records);
  grouped.set(records, groups);
  return groups;
}

function inboxOrder(a: EntryRecord, b: EntryRecord): number {
  return (
    compareDates(a.created ?? "", b.created ?? "") || collate(a.title ?? "", b.title ?? "") || collate(a.$path, b.$path)
  );
}

function sortInbox(tasks: readonly EntryRecord[]): EntryRecord[] {
  const keyed: { item: EntryRecord; created: string; day: number }[] = [];
  for (const item of tasks) {
    if (!isInboxItem(item)) continue;
    const created = item.created ?? "";
    keyed.push({ item, created, day: dayNumber(created) });
  }
  // Each item's date is read once, not at every comparison.
  keyed.sort(
    (a, b) =>
      (a.day >= 0 && b.day >= 0 ? a.day - b.day : collate(a.created, b.created)) ||
      collate(a.item.title ?? "", b.item.title ?? "") ||
      collate(a.item.$path, b.item.$path),
  );
  return keyed.map((entry) => entry.item);
}

/** The sorted Inbox before a save, without the saved tasks, which go back in at their places. */
function patchInbox(before: readonly EntryRecord[], change: MergeChange): EntryRecord[] {
  const inbox = before.filter((item) => !change.replaced.has(item));
  for (const task of [...change.replaced.values(), ...change.added]) {
    if (!isInboxItem(task)) continue;
    let low = 0;
    let high = inbox.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (inboxOrder(inbox[middle], task) < 0) low = middle + 1;
      else high = middle;
    }
    inbox.splice(low, 0, task);
  }
  return inbox;
}

const sortedInboxes = new WeakMap<readonly EntryRecord[], EntryRecord[]>();

/** Oldest first, then by title, then by path, in the collator's order. */
export function inboxOf(tasks: readonly EntryRecord[]): EntryRecord[] {
  const known = sortedInboxes.get(tasks);
  if (known) return known;
  const change = groupChanges.get(tasks);
  const before = change && sortedInboxes.get(change.base);
  const inbox = before && change ? patchInbox(before, change) : sortInbox(tasks);
  sortedInboxes.set(tasks, inbox);
  return inbox;
}

/** Newest first; day paths differ only in their date. */
export function newestFirst(days: readonly EntryRecord[]): EntryRecord[] {
  return [...days].sort((a, b) => (a.$path < b.$path ? 1 : a.$path > b.$path ? -1 : 0));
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
export function periodEntryOf(records: readonly EntryRecord[], page: string, keys: PeriodKeys): EntryRecord | null {
  const kind = periodKinds[page];
  return kind ? namedEntry(records, kind, keys[kind]) : null;
}

function isNotesEntry(record: EntryRecord): boolean {
  return record.$kind === "note" || (record.$kind === "day" && !!(record.review || record.toSelf));
}

/** Notes and the days with words written about them, newest first; undated ones last. */
export function notesOf(active: readonly EntryRecord[]): EntryRecord[] {
  return active.filter(isNotesEntry).sort((a, b) => compareDates(b.created ?? "", a.created ?? ""));
}
