import type { EntryRecord } from "../entries";

const searchLimit = 100;

// Records are replaced on every save and refresh, never changed in place, so the text of a
// record object is computed once and dies with it.
const texts = new WeakMap<EntryRecord, string>();

function searchText(record: EntryRecord): string {
  let text = texts.get(record);
  if (text === undefined) {
    const fields = [record.title, record.$body, record.date, record.review, record.toSelf, record.person];
    text = fields
      .map((value) => value ?? "")
      .join(" ")
      .toLowerCase();
    texts.set(record, text);
  }
  return text;
}

/** The records whose text holds the search text, archived ones included, in record order. */
export function searchEntries(records: readonly EntryRecord[], search: string): EntryRecord[] {
  const query = search.trim().toLowerCase();
  const found: EntryRecord[] = [];
  if (!query) return found;
  for (const record of records) {
    if (!searchText(record).includes(query)) continue;
    found.push(record);
    if (found.length === searchLimit) break;
  }
  return found;
}
