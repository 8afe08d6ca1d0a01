// What the last full listing held, file by file, so the next full reload is fetched as the
// difference from it: the host reads and sends only the files that changed since.
import { parseEntry, type EntryRecord, type File } from "./entries";
import type { Difference } from "./host";
import { recordAt } from "./positions";

export interface Listed {
  token: string;
  /** the host's id of the listing */
  id: number;
  /** each listed file's record in listing order; null for a file that does not parse */
  records: (EntryRecord | null)[];
}

/** The record held for the file when its hash is unchanged (nothing parsed, nothing redrawn), else the file parsed. */
function recordOf(file: File, held: readonly EntryRecord[]): EntryRecord | null {
  const kept = recordAt(held, file.path);
  return kept && kept.$hash === file.hash ? kept : parseEntry(file);
}

/** A listing of whole files. */
export function listedOf(token: string, id: number, files: readonly File[], held: readonly EntryRecord[]): Listed {
  return { token, id, records: files.map((file) => recordOf(file, held)) };
}

/**
 * The listing a difference describes, taken against `base` (null: none); null when the
 * difference names runs `base` does not hold.
 */
export function applyDifference(
  base: Listed | null,
  token: string,
  difference: Difference,
  held: readonly EntryRecord[],
): Listed | null {
  const earlier = base?.records ?? [];
  const records: (EntryRecord | null)[] = [];
  for (const entry of difference.entries) {
    if (!Array.isArray(entry)) {
      records.push(recordOf(entry, held));
      continue;
    }
    const [first, count] = entry;
    if (!(first >= 0 && count >= 0 && first + count <= earlier.length)) return null;
    for (let i = first; i < first + count; i++) {
      const record = earlier[i];
      const kept = record && recordAt(held, record.$path);
      records.push(kept && kept.$hash === record.$hash ? kept : record);
    }
  }
  return { token, id: difference.listing, records };
}

/** The records of a listing, without the files that do not parse. */
export function presentOf(listed: Listed): EntryRecord[] {
  return listed.records.filter((record): record is EntryRecord => record !== null);
}
