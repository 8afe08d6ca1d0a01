// Typed readings of the strings an entry record stores, so every page reads a flag or a count one
// way. Writing stays with the records: a flag is "yes" or "", a count its decimal text.
import type { EntryRecord } from "./entries";

export type Flag = "archived" | "done" | "main" | "closed" | "planned" | "resumed" | "dismiss";
export type Count = "moves" | "minutes" | "stop" | "mainCount" | "mainDone";

export function flag(record: EntryRecord, name: Flag): boolean {
  return record[name] === "yes";
}

/** The stored form of a flag. */
export function flagText(on: boolean): "yes" | "" {
  return on ? "yes" : "";
}

export const isMain = (record: EntryRecord) => flag(record, "main");
export const isDone = (record: EntryRecord) => flag(record, "done");
export const isArchived = (record: EntryRecord) => flag(record, "archived");
export const isClosed = (record: EntryRecord) => flag(record, "closed");
export const isPlanned = (record: EntryRecord) => flag(record, "planned");

/** A count as a number; a hand-edited value that is not a decimal number counts as none. */
export function count(record: EntryRecord, name: Count): number {
  const text = record[name]?.trim() ?? "";
  return /^\d+$/.test(text) ? Number(text) : 0;
}
