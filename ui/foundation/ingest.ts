// Taking in the host's answer to an opening: every file parsed, the conflict copies set apart,
// each path's place and the derived lists computed, as steps that a large journal runs in
// slices so the window keeps drawing. Run at once, the steps give what takeListing makes of a
// listing, so the session swaps to the whole journal in one go, never to a part of it.
import type { Caches } from "./caches";
import type { EntryRecord } from "./entries";
import type { Listing } from "./host";
import { presentOf, recordOf, type Listed } from "./listed";
import { separationSteps, type Separated } from "./copies/copies";
import type { Steps } from "./slices";

/** A listing taken in: its records, and its entries and copies set apart. */
export interface Ingested {
  listed: Listed;
  separated: Separated;
}

// Files parsed between two chances to pause.
const stride = 64;
// The shares of the work done once the files are parsed, then once the copies are set apart and
// each path's place is known, as a journal of 200,000 entries spends its time; the derived
// lists are the rest.
const parsedShare = 0.4;
const placedShare = 0.7;

/** The steps that take in a listing of whole files; `progress` hears the share of the work done. */
export function* ingestSteps(
  caches: Caches,
  token: string,
  id: number,
  files: readonly Listing[],
  held: readonly EntryRecord[],
  progress: (share: number) => void = () => {},
): Steps<Ingested> {
  const records: Listed["records"] = [];
  for (let i = 0; i < files.length; i++) {
    records.push(recordOf(caches, files[i], held));
    if (i % stride === stride - 1) {
      progress((parsedShare * (i + 1)) / files.length);
      yield;
    }
  }
  progress(parsedShare);
  const listed = { token, id, records };
  const present = presentOf(listed);
  yield;
  const separated = yield* separationSteps(present);
  yield* caches.positions.steps(separated.entries);
  progress(placedShare);
  yield* caches.derived.steps(separated.entries);
  progress(1);
  return { listed, separated };
}
