import type { Caches } from "./caches";
import type { EntryRecord } from "./entries";
import { atOnce, type Steps } from "./slices";

/** Where each path sits in one records list; `unique` is false when a path occurs twice. */
export interface Positions {
  records: readonly EntryRecord[];
  at: ReadonlyMap<string, number>;
  unique: boolean;
}

function build(records: readonly EntryRecord[]): Positions {
  return atOnce(buildSteps(records));
}

// Records placed between two chances to pause.
const stride = 2048;

function* buildSteps(records: readonly EntryRecord[]): Steps<Positions> {
  const at = new Map<string, number>();
  let unique = true;
  for (let i = 0; i < records.length; i++) {
    const path = records[i].$path;
    if (at.has(path)) unique = false;
    else at.set(path, i);
    if (i % stride === stride - 1) yield;
  }
  return { records, at, unique };
}

/**
 * The positions of the newest list asked about. The session's lists follow one another by
 * saves and refreshes that replace records in place or append new ones, so each is carried
 * over from the one before by comparing the two lists' slots, without a lookup per record.
 */
export class PositionCache {
  #last: Positions | undefined;

  /** The first position of every path in the records list. */
  of(records: readonly EntryRecord[]): Positions {
    const last = this.#last;
    if (last?.records === records) return last;
    this.#last = last && last.unique ? (carried(last, records) ?? build(records)) : build(records);
    return this.#last;
  }

  /** The positions of a new records list built afresh as steps; `of(records)` then answers them. */
  *steps(records: readonly EntryRecord[]): Steps<Positions> {
    this.#last = yield* buildSteps(records);
    return this.#last;
  }
}

function carried(previous: Positions, records: readonly EntryRecord[]): Positions | undefined {
  const before = previous.records;
  if (records.length < before.length) return undefined;
  for (let i = 0; i < before.length; i++) {
    if (records[i] !== before[i] && records[i].$path !== before[i].$path) return undefined;
  }
  // The earlier list gives up its map: only the newest one is asked about again.
  const at = previous.at as Map<string, number>;
  for (let i = before.length; i < records.length; i++) {
    if (at.has(records[i].$path)) return undefined;
    at.set(records[i].$path, i);
  }
  return { records, at, unique: true };
}

/** The first record with the path, or undefined. */
export function recordAt(caches: Caches, records: readonly EntryRecord[], path: string): EntryRecord | undefined {
  const i = caches.positions.of(records).at.get(path);
  return i === undefined ? undefined : records[i];
}
