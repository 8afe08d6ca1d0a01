// A sync tool that sees one entry saved on two computers keeps one text in the entry's file and
// writes the other beside it as a copy. Such a copy is no entry of its own: it belongs to the
// entry it was copied from, until the person chooses between the two texts.
import type { EntryRecord } from "../entries";

/** A conflict copy and the path of the entry it belongs to. */
export interface Copy {
  record: EntryRecord;
  of: string;
}

// Syncthing: ".sync-conflict-<date>-<time>-<device>"; Nextcloud: " (conflicted copy <date> <time>)";
// Dropbox: " (<who>'s conflicted copy <date>)". A copy of a copy carries one more mark.
const mark = String.raw`(?:\.sync-conflict-\d{8}-\d{6}-[A-Z0-9]+| \((?:[^)]*'s )?conflicted copy[^)]*\))`;
const marked = new RegExp(`^(.*?)(?:${mark})+\\.md$`);

/** The path of the entry a file's name marks it as a conflict copy of, or null. */
export function copiedPath(path: string): string | null {
  const slash = path.lastIndexOf("/");
  const found = marked.exec(path.slice(slash + 1));
  return found && found[1] ? `${path.slice(0, slash + 1)}${found[1]}.md` : null;
}

/**
 * Splits the records into entries and copies: a record marked as the copy of an entry that is
 * there, and any further record holding the uid of another (the entry is the one whose path
 * sorts first, so both computers choose alike).
 */
export function separateCopies(records: readonly EntryRecord[]): { entries: EntryRecord[]; copies: Copy[] } {
  const paths = new Set<string>();
  for (const record of records) paths.add(record.$path);
  const owners = new Map<string, string>();
  const marks = new Map<EntryRecord, string>();
  for (const record of records) {
    const of = copiedPath(record.$path);
    if (of && paths.has(of)) {
      marks.set(record, of);
      continue;
    }
    const uid = record.uid?.toUpperCase();
    if (!uid) continue;
    const owner = owners.get(uid);
    if (owner === undefined || record.$path < owner) owners.set(uid, record.$path);
  }
  const entries: EntryRecord[] = [];
  const copies: Copy[] = [];
  for (const record of records) {
    const of = marks.get(record) ?? owners.get(record.uid?.toUpperCase() ?? "");
    if (of !== undefined && of !== record.$path) copies.push({ record, of });
    else entries.push(record);
  }
  return { entries, copies };
}

/**
 * Whether a file that arrived on its own may be a copy, or an entry another file is a copy of:
 * its name is marked, or it is new and another entry holds its uid. Only a full listing sorts
 * such files out.
 */
export function mayBeCopy(record: EntryRecord, entries: readonly EntryRecord[], isNew: boolean): boolean {
  if (copiedPath(record.$path)) return true;
  const uid = record.uid?.toUpperCase();
  return isNew && !!uid && entries.some((entry) => entry.$path !== record.$path && entry.uid?.toUpperCase() === uid);
}
