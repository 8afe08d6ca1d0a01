import {
  activeByKind,
  archivedOf,
  createdDescending,
  inboxSteps,
  inboxOrder,
  isNotesEntry,
  newestFirst,
  notesOf,
  pathsDescending,
  tasksByDateSteps,
  type ActiveGroups,
} from "./collections";
import { isActive, isActiveTask, isInboxItem, type EntryRecord, type Kind } from "./entries";
import type { PositionCache } from "./positions";
import { atOnce, type Steps } from "./slices";

/**
 * The lists the session derives from its records. Each equals its computation from scratch in
 * collections.ts; a list the change did not touch keeps its identity, so nothing that reads
 * it is drawn again.
 */
export interface Derived {
  records: readonly EntryRecord[];
  active: ActiveGroups;
  archived: EntryRecord[];
  inbox: EntryRecord[];
  notes: EntryRecord[];
  days: EntryRecord[];
  /** the active tasks with a date, by date, in journal order */
  tasksByDate: ReadonlyMap<string, EntryRecord[]>;
}

function full(records: readonly EntryRecord[]): Derived {
  return atOnce(fullSteps(records));
}

// One list a step: an opening lets the window draw between them.
function* fullSteps(records: readonly EntryRecord[]): Steps<Derived> {
  const active = activeByKind(records);
  yield;
  const archived = archivedOf(records);
  yield;
  const inbox = yield* inboxSteps(active.task);
  yield;
  const notes = notesOf(active.all);
  yield;
  const days = newestFirst(active.day);
  yield;
  const tasksByDate = yield* tasksByDateSteps(active.task);
  return { records, active, archived, inbox, notes, days, tasksByDate };
}

/** Beyond this many changed records sorting afresh is cheaper than placing each one. */
const fewChanges = 500;

type Change = [before: EntryRecord | undefined, after: EntryRecord];

/** Records replaced in place and records appended; undefined for any other change. */
function changesFrom(before: readonly EntryRecord[], records: readonly EntryRecord[]): Change[] | undefined {
  if (records.length < before.length || records.length - before.length > fewChanges) return undefined;
  const changes: Change[] = [];
  for (let i = 0; i < before.length; i++) {
    if (records[i] === before[i]) continue;
    if (records[i].$path !== before[i].$path || changes.length === fewChanges) return undefined;
    changes.push([before[i], records[i]]);
  }
  for (let i = before.length; i < records.length; i++) changes.push([undefined, records[i]]);
  return changes;
}

/** A sorted list that is copied on its first change and edited by binary search. */
class Placed {
  #copied = false;
  constructor(
    public list: EntryRecord[],
    private belongs: (record: EntryRecord) => boolean,
    private order: (a: EntryRecord, b: EntryRecord) => number,
  ) {}

  #firstNotBefore(record: EntryRecord): number {
    let low = 0;
    let high = this.list.length;
    while (low < high) {
      const middle = (low + high) >>> 1;
      if (this.order(this.list[middle], record) < 0) low = middle + 1;
      else high = middle;
    }
    return low;
  }

  #writable(): EntryRecord[] {
    if (!this.#copied) {
      this.list = this.list.slice();
      this.#copied = true;
    }
    return this.list;
  }

  place([before, after]: Change): void {
    if (before && this.belongs(before)) {
      let i = this.#firstNotBefore(before);
      if (this.list[i] !== before) i = this.list.indexOf(before);
      if (i >= 0) this.#writable().splice(i, 1);
    }
    if (this.belongs(after)) this.#writable().splice(this.#firstNotBefore(after), 0, after);
  }
}

const kinds: Kind[] = ["task", "day", "project", "note", "week", "season", "year", "goal"];

function updated(
  positions: PositionCache,
  previous: Derived,
  records: readonly EntryRecord[],
  changes: Change[],
): Derived {
  const at = positions.of(records).at;
  // Ties fall back to journal order, as a stable sort of the journal leaves them.
  const journalOrder = (a: EntryRecord, b: EntryRecord) => at.get(a.$path)! - at.get(b.$path)!;
  const then = (order: (a: EntryRecord, b: EntryRecord) => number) => (a: EntryRecord, b: EntryRecord) =>
    order(a, b) || journalOrder(a, b);
  const all = new Placed(previous.active.all, isActive, journalOrder);
  const byKind = kinds.map(
    (kind) => new Placed(previous.active[kind], (r) => r.$kind === kind && isActive(r), journalOrder),
  );
  const archived = new Placed(previous.archived, (r) => !isActive(r), journalOrder);
  const inbox = new Placed(previous.inbox, isInboxItem, then(inboxOrder));
  const notes = new Placed(previous.notes, (r) => isActive(r) && isNotesEntry(r), then(createdDescending));
  const days = new Placed(previous.days, (r) => r.$kind === "day" && isActive(r), pathsDescending);
  const lists = [all, ...byKind, archived, inbox, notes, days];

  let tasksByDate = previous.tasksByDate;
  const dates = new Map<string, Placed>();
  const dated = (date: string) => {
    let list = dates.get(date);
    if (!list) {
      const onDate = (r: EntryRecord) => isActiveTask(r) && r.date === date;
      list = new Placed(tasksByDate.get(date) ?? [], onDate, journalOrder);
      dates.set(date, list);
    }
    return list;
  };
  for (const change of changes) {
    for (const list of lists) list.place(change);
    const touched = new Set(change.map((record) => (record?.$kind === "task" ? record.date : "")));
    for (const date of touched) if (date) dated(date).place(change);
  }
  if (dates.size) {
    const copy = new Map(tasksByDate);
    for (const [date, { list }] of dates) {
      if (list.length) copy.set(date, list);
      else copy.delete(date);
    }
    tasksByDate = copy;
  }
  const active = { all: all.list } as ActiveGroups;
  kinds.forEach((kind, i) => (active[kind] = byKind[i].list));
  return {
    records,
    active,
    archived: archived.list,
    inbox: inbox.list,
    notes: notes.list,
    days: days.list,
    tasksByDate,
  };
}

/** The lists of the newest records asked about; the next records list starts from them. */
export class DerivedCache {
  #last: Derived | undefined;

  constructor(private readonly positions: PositionCache) {}

  /** The derived lists of the records, updated from the last ones when only a few records changed. */
  of(records: readonly EntryRecord[]): Derived {
    const last = this.#last;
    if (last?.records === records) return last;
    const changes = last && this.positions.of(records).unique ? changesFrom(last.records, records) : undefined;
    this.#last = changes ? updated(this.positions, last!, records, changes) : full(records);
    return this.#last;
  }

  /** The lists of a new records list computed afresh as steps; `of(records)` then answers them. */
  *steps(records: readonly EntryRecord[]): Steps<Derived> {
    this.#last = yield* fullSteps(records);
    return this.#last;
  }
}
