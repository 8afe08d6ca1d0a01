// A sync tool that sees one entry saved on two computers keeps one text in the entry's file and
// writes the other beside it as a copy. Such a copy is no entry of its own: it belongs to the
// entry it was copied from, until the person chooses between the two texts.
import type { EntryRecord } from "../entries";
import { atOnce, type Steps } from "../slices";

// Records looked at between two chances to pause.
const stride = 1024;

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
  // Every mark holds one of these: most names are looked at no further.
  if (!path.includes(".sync-conflict-") && !path.includes("conflicted copy")) return null;
  const slash = path.lastIndexOf("/");
  const found = marked.exec(path.slice(slash + 1));
  return found && found[1] ? `${path.slice(0, slash + 1)}${found[1]}.md` : null;
}

/** The text in upper case; most uids are written so already, and are not copied. */
function upper(text: string): string {
  for (let i = 0; i < text.length; i++) {
    const code = text.charCodeAt(i);
    if ((code >= 97 && code <= 122) || code > 127) return text.toUpperCase();
  }
  return text;
}

/** The entries and copies of a listing's records. */
export interface Separated {
  entries: EntryRecord[];
  copies: Copy[];
}

/**
 * Splits the records into entries and copies: a record marked as the copy of an entry that is
 * there, and any further record holding the uid of another (the entry is the one whose path
 * sorts first, so both computers choose alike).
 */
export function separateCopies(records: readonly EntryRecord[]): Separated {
  return atOnce(separationSteps(records));
}

/** separateCopies as steps, for an opening that lets the window draw. */
export function* separationSteps(records: readonly EntryRecord[]): Steps<Separated> {
  const uids: string[] = [];
  const owners = new Map<string, string>();
  let repeated = false;
  const own = (uid: string, path: string) => {
    const owner = owners.get(uid);
    if (owner === undefined) owners.set(uid, path);
    else {
      repeated = true;
      if (path < owner) owners.set(uid, path);
    }
  };
  const named = new Map<EntryRecord, string>();
  for (let i = 0; i < records.length; i++) {
    if (i % stride === stride - 1) yield;
    const record = records[i];
    const uid = (uids[i] = upper(record.uid ?? ""));
    const of = copiedPath(record.$path);
    if (of) named.set(record, of);
    else if (uid) own(uid, record.$path);
  }
  // A file named as a copy is one when its entry is there, and otherwise an entry like any other.
  const marks = new Map<EntryRecord, string>();
  if (named.size) {
    const paths = new Set<string>();
    for (let i = 0; i < records.length; i++) {
      if (i % stride === stride - 1) yield;
      paths.add(records[i].$path);
    }
    for (const [record, of] of named) {
      const uid = upper(record.uid ?? "");
      if (paths.has(of)) marks.set(record, of);
      else if (uid) own(uid, record.$path);
    }
  }
  // Most journals hold no copy at all.
  if (!marks.size && !repeated) return { entries: records.slice(), copies: [] };
  const entries: EntryRecord[] = [];
  const copies: Copy[] = [];
  for (let i = 0; i < records.length; i++) {
    if (i % stride === stride - 1) yield;
    const record = records[i];
    const of = marks.get(record) ?? owners.get(uids[i]);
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
