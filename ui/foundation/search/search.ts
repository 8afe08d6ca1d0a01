import type { EntryRecord } from "../entries";
import { compact, compactLowerJoined } from "./compact";

const searchLimit = 100;

// Records are replaced on every save and refresh, never changed in place, so the text of a
// record object is computed once and dies with it. It is held in its compact form, as the
// query is compared.
const texts = new WeakMap<EntryRecord, string>();

function searchText(record: EntryRecord): string {
  let text = texts.get(record);
  if (text === undefined) {
    const fields = [record.title, record.$body, record.date, record.review, record.toSelf, record.person];
    text = compactLowerJoined(fields.map((value) => value ?? ""));
    texts.set(record, text);
  }
  return text;
}

/** What an app instance's searches carry over from one to the next. */
export class SearchCache {
  /**
   * The last search: its matches among the records before `scanned`, where it stopped at the
   * 100th. A query that contains the previous one can only match among those matches and the
   * records not looked at yet, so each key typed looks at fewer records, and a common word
   * stops after its first hundred.
   */
  last: { records: readonly EntryRecord[]; query: string; matches: EntryRecord[]; scanned: number } | undefined;
  /**
   * The texts of one records list in its order, once all are built: a scan reads them by index,
   * twice as fast as looking each record up.
   */
  prepared: { records: readonly EntryRecord[]; texts: string[] } | undefined;
}

/** The first 100 records whose text holds the search text, archived ones included, in record order. */
export function searchEntries(cache: SearchCache, records: readonly EntryRecord[], search: string): EntryRecord[] {
  const { last, prepared } = cache;
  const query = compact(search.trim().toLowerCase());
  if (!query) return [];
  const narrowing = last && last.records === records && query.includes(last.query);
  const matches = narrowing ? last!.matches.filter((record) => searchText(record).includes(query)) : [];
  let scanned = narrowing ? last!.scanned : 0;
  const texts = prepared?.records === records ? prepared.texts : undefined;
  for (; scanned < records.length && matches.length < searchLimit; scanned++) {
    const text = texts ? texts[scanned] : searchText(records[scanned]);
    if (text.includes(query)) matches.push(records[scanned]);
  }
  cache.last = { records, query, matches, scanned };
  return matches;
}

const preparedPerSlice = 2000;

/**
 * Builds the search text of every record a little at a time while the page is idle, so the
 * first key typed finds it ready. Answers the function that stops it.
 */
export function prepareSearch(cache: SearchCache, records: readonly EntryRecord[]): () => void {
  let next = 0;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const texts: string[] = [];
  const slice = () => {
    const end = Math.min(records.length, next + preparedPerSlice);
    for (; next < end; next++) texts.push(searchText(records[next]));
    if (next < records.length) timer = setTimeout(slice, 0);
    else cache.prepared = { records, texts };
  };
  timer = setTimeout(slice, 0);
  return () => clearTimeout(timer);
}
