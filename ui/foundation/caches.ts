// What an app instance keeps to answer questions about its records quickly: each path's place,
// the derived lists, the front-matter keys the reader has met, the date formats it made and what
// the last search found. Each is carried over from the last records list asked about, so every
// instance keeps its own.
import { DerivedCache } from "./derived";
import { firstKnownKeys } from "./entries";
import { PositionCache } from "./positions";
import { SearchCache } from "./search/search";

export class Caches {
  readonly positions = new PositionCache();
  readonly derived = new DerivedCache(this.positions);
  /** the keys the entry reader matches in place */
  readonly keys = firstKnownKeys();
  /** the date formats made so far, by language and options */
  readonly formatters = new Map<string, Intl.DateTimeFormat>();
  /** the last search and the search texts prepared for one records list */
  readonly search = new SearchCache();
}
