// What the last full listing held, file by file, so the next full reload is fetched as the
// difference from it: the host reads and sends only the files that changed since.
import type { Caches } from "./caches";
import { parseEntry, type EntryRecord } from "./entries";
import type { Difference, Listing } from "./host";
import { recordAt } from "./positions";

/**
 * A listed file that is not an entry in memory: why, as the host put it ("name", "utf8",
 * "access", "size" or a system text), or "format" for a file that does not parse.
 */
export interface Skip {
  $skip: string;
  path: string;
}

export interface Listed {
  token: string;
  /** the host's id of the listing */
  id: number;
  /** each listed file's record in listing order, or why it was skipped */
  records: (EntryRecord | Skip)[];
}

export function isSkip(item: EntryRecord | Skip): item is Skip {
  return "$skip" in item;
}

/** The record held for the file when its hash is unchanged (nothing parsed, nothing redrawn), else the file parsed. */
export function recordOf(caches: Caches, file: Listing, held: readonly EntryRecord[]): EntryRecord | Skip {
  if ("skip" in file) return { $skip: file.skip, path: file.path };
  const kept = recordAt(caches, held, file.path);
  if (kept && kept.$hash === file.hash) return kept;
  return parseEntry(caches, file) ?? { $skip: "format", path: file.path };
}

/** A listing of whole files. */
export function listedOf(
  caches: Caches,
  token: string,
  id: number,
  files: readonly Listing[],
  held: readonly EntryRecord[],
): Listed {
  return { token, id, records: files.map((file) => recordOf(caches, file, held)) };
}

/**
 * The listing a difference describes, taken against `base` (null: none); null when the
 * difference names runs `base` does not hold.
 */
export function applyDifference(
  caches: Caches,
  base: Listed | null,
  token: string,
  difference: Difference,
  held: readonly EntryRecord[],
): Listed | null {
  const earlier = base?.records ?? [];
  const records: (EntryRecord | Skip)[] = [];
  for (const entry of difference.entries) {
    if (!Array.isArray(entry)) {
      records.push(recordOf(caches, entry, held));
      continue;
    }
    const [first, count] = entry;
    if (!(first >= 0 && count >= 0 && first + count <= earlier.length)) return null;
    for (let i = first; i < first + count; i++) {
      const record = earlier[i];
      if (isSkip(record)) {
        records.push(record);
        continue;
      }
      const kept = recordAt(caches, held, record.$path);
      records.push(kept && kept.$hash === record.$hash ? kept : record);
    }
  }
  return { token, id: difference.listing, records };
}

/** The records of a listing, without the files skipped. */
export function presentOf(listed: Listed): EntryRecord[] {
  return listed.records.filter((record): record is EntryRecord => !isSkip(record));
}

/** The files of a listing that were skipped, in listing order. */
export function skipsOf(listed: Listed): Skip[] {
  return listed.records.filter(isSkip);
}
