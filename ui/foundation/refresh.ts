import { parseEntry, type EntryRecord } from "./entries";
import { changed, listen, load, type Difference, type Listing } from "./host";
import { applyDifference, isSkip, presentOf, skipsOf, type Listed } from "./listed";
import { mayBeCopy, separateCopies } from "./copies/copies";
import { keepCopies } from "./copies/keep";
import { reportError } from "./report";
import { session } from "./session.svelte";
import { recordAt } from "./positions";
import { mergeEntries } from "./transforms";

export const debounceMs = 250;
/** More changed paths than this are cheaper to fetch with one full load. */
export const partialLimit = 64;

/**
 * Replaces the records of the requested paths by what the host returned, so files deleted
 * on disk disappear. Records whose paths and hashes are unchanged (the echo of our own
 * writes) leave the list as it is.
 */
function applyPartial(paths: readonly string[], returned: EntryRecord[]): void {
  const requested = new Set(paths);
  const fresh = new Map(returned.map((record) => [record.$path, record]));
  const held = [...requested].flatMap((path) => recordAt(session.records, path) ?? []);
  if (held.length === returned.length && held.every((record) => fresh.get(record.$path)?.$hash === record.$hash))
    return;
  const gone = held.some((record) => !fresh.has(record.$path));
  const kept = gone
    ? session.records.filter((record) => !requested.has(record.$path) || fresh.has(record.$path))
    : session.records;
  session.records = mergeEntries(kept, returned);
}

/**
 * Takes a full listing: its entries, its conflict copies and its skipped files. Held records
 * whose path and hash are unchanged are kept as they are; when every record is kept in place
 * the list is left alone, so an unchanged journal redraws nothing.
 */
export function takeListing(listed: Listed): void {
  const current = session.records;
  const { entries, copies } = separateCopies(presentOf(listed));
  if (entries.length !== current.length || entries.some((record, i) => record !== current[i])) {
    session.records = entries;
  }
  const held = session.copies;
  if (copies.length !== held.length || copies.some((copy, i) => copy.record !== held[i].record)) {
    session.copies = copies;
  }
  session.skipped = skipsOf(listed);
  keepCopies();
}

/** Whether a change concerns a conflict copy held, or may make one. */
function touchesCopies(paths: readonly string[], returned: readonly EntryRecord[]): boolean {
  const copies = new Set(session.copies.map((copy) => copy.record.$path));
  if (paths.some((path) => copies.has(path))) return true;
  return returned.some((record) => mayBeCopy(record, session.records, !recordAt(session.records, record.$path)));
}

/**
 * Whether the difference keeps every file of `base` in its place and adds none while the page
 * shows exactly base's records: then taking it would change nothing, and in a large journal
 * sorting out its copies again costs more than the host's answer.
 */
function showsUnchanged(base: Listed, difference: Difference): boolean {
  const [run, ...rest] = difference.entries;
  if (rest.length || !Array.isArray(run) || run[0] !== 0 || run[1] !== base.records.length) return false;
  if (session.copies.length) return false;
  let shown = 0;
  for (const record of base.records) {
    if (isSkip(record)) continue;
    if (session.records[shown++] !== record) return false;
  }
  return shown === session.records.length;
}

/**
 * The whole journal as the host lists it now, fetched as the difference from the last listing;
 * `unchanged` when the page shows it already.
 */
async function fullListing(token: string): Promise<{ listed: Listed; unchanged: boolean }> {
  const base = session.listed?.token === token ? session.listed : null;
  const difference = await load(token, base?.id ?? 0);
  if (base && showsUnchanged(base, difference)) return { listed: { ...base, id: difference.listing }, unchanged: true };
  // Runs this side cannot place would be a fault of the host's; a fresh listing mends it.
  const listed =
    applyDifference(base, token, difference, session.records) ??
    applyDifference(null, token, await load(token, 0), session.records);
  if (!listed) throw "the host's listing names files it never sent";
  return { listed, unchanged: false };
}

/** Whether a save or a reset overtook a refresh answer; what it was fetched for may still be unknown then. */
function overtaken(generation: number, token: string): boolean {
  if (generation === session.generation && !session.sample) return false;
  if (session.token === token && !session.sample) session.pending = true;
  return true;
}

/** A full reload without paths, otherwise a refresh of those paths. */
export async function refreshJournal(paths: readonly string[] = []): Promise<void> {
  if (!session.token || session.sample) return;
  if (session.busy || session.refreshing) {
    session.pending = true;
    return;
  }
  const generation = ++session.generation;
  const token = session.token;
  session.refreshing = true;
  try {
    if (!paths.length) {
      const { listed, unchanged } = await fullListing(token);
      // Whatever happened meanwhile, it is what the host's next difference starts from.
      if (session.token === token && !session.sample) session.listed = listed;
      if (overtaken(generation, token) || unchanged) return;
      takeListing(listed);
      return;
    }
    const files = await changed(token, paths);
    if (overtaken(generation, token)) return;
    const returned = files.map((file: Listing) => ("skip" in file ? null : parseEntry(file)));
    if (returned.some((record) => !record) || touchesCopies(paths, returned as EntryRecord[])) {
      // Skipped files and conflict copies are only sorted out by a full listing.
      session.pending = true;
      return;
    }
    applyPartial(paths, returned as EntryRecord[]);
  } catch (error) {
    if (generation === session.generation) reportError(error);
  } finally {
    session.refreshing = false;
    if (session.pending && !session.busy) {
      session.pending = false;
      void refreshJournal();
    }
  }
}

/** Whether the window lost the focus since the last focus that asked for a refresh. */
let away = true;

/** Notes that the window lost the focus. */
export function onWindowBlur(): void {
  away = true;
}

/**
 * Refreshes the open journal when the window gains focus. WebKitGTK hands the page two `focus`
 * events for one focus-in of the window (with one time stamp, or a millisecond apart); the
 * second would queue a second full reload behind the first, so only the first focus after the
 * window lost it asks for one.
 */
export function onWindowFocus(): void {
  if (!away) return;
  away = false;
  if (session.path && !session.sample) void refreshJournal();
}

function isChange(payload: unknown): payload is [string, string[]] {
  return Array.isArray(payload) && typeof payload[0] === "string" && Array.isArray(payload[1]);
}

function flushChanges(token: string): void {
  session.debounce = undefined;
  const full = session.fullReload || session.changedPaths.size > partialLimit;
  const paths = [...session.changedPaths];
  session.changedPaths.clear();
  session.fullReload = false;
  if (token !== session.token || session.sample) return;
  void refreshJournal(full ? [] : paths);
}

/** Collects "journal-change" events of the open journal for 250 ms, then refreshes once. */
export function onJournalChange(payload: unknown): void {
  if (!isChange(payload)) return;
  const [token, paths] = payload;
  if (!session.token || session.sample || token !== session.token) return;
  if (paths.length === 0) session.fullReload = true;
  for (const path of paths) if (typeof path === "string") session.changedPaths.add(path);
  clearTimeout(session.debounce);
  session.debounce = setTimeout(() => flushChanges(token), debounceMs);
}

/** Subscribes to the host's change events; returns the unsubscribe function. */
export function listenJournal(): () => void {
  return listen("journal-change", onJournalChange);
}
