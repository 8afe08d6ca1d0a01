import type { App } from "./app.svelte";
import { parseEntry, type EntryRecord } from "./entries";
import { changed, listen, load, type Difference, type Listing } from "./host";
import { applyDifference, isSkip, presentOf, skipsOf, type Listed } from "./listed";
import { mayBeCopy, separateCopies } from "./copies/copies";
import { keepCopies } from "./copies/keep";
import { reportError } from "./report";
import { recordAt } from "./positions";
import { mergeEntries } from "./transforms";

const debounceMs = 250;
/** More changed paths than this are cheaper to fetch with one full load. */
const partialLimit = 64;

/**
 * Replaces the records of the requested paths by what the host returned, so files deleted
 * on disk disappear. Records whose paths and hashes are unchanged (the echo of our own
 * writes) leave the list as it is.
 */
function applyPartial(app: App, paths: readonly string[], returned: EntryRecord[]): void {
  const { session, caches } = app;
  const requested = new Set(paths);
  const fresh = new Map(returned.map((record) => [record.$path, record]));
  const held = [...requested].flatMap((path) => recordAt(caches, session.records, path) ?? []);
  if (held.length === returned.length && held.every((record) => fresh.get(record.$path)?.$hash === record.$hash))
    return;
  const gone = held.some((record) => !fresh.has(record.$path));
  const kept = gone
    ? session.records.filter((record) => !requested.has(record.$path) || fresh.has(record.$path))
    : session.records;
  session.records = mergeEntries(caches, kept, returned);
}

/**
 * Takes a full listing: its entries, its conflict copies and its skipped files (`separated`: its
 * records split so already). Held records whose path and hash are unchanged are kept as they
 * are; when every record is kept in place the list is left alone, so an unchanged journal
 * redraws nothing.
 */
export function takeListing(app: App, listed: Listed, separated = separateCopies(presentOf(listed))): void {
  const { session } = app;
  const current = session.records;
  const { entries, copies } = separated;
  if (entries.length !== current.length || entries.some((record, i) => record !== current[i])) {
    session.records = entries;
  }
  const held = session.copies;
  if (copies.length !== held.length || copies.some((copy, i) => copy.record !== held[i].record)) {
    session.copies = copies;
  }
  session.skipped = skipsOf(listed);
  keepCopies(app);
}

/** Whether a change concerns a conflict copy held, or may make one. */
function touchesCopies(app: App, paths: readonly string[], returned: readonly EntryRecord[]): boolean {
  const { session, caches } = app;
  const copies = new Set(session.copies.map((copy) => copy.record.$path));
  if (paths.some((path) => copies.has(path))) return true;
  return returned.some((record) =>
    mayBeCopy(record, session.records, !recordAt(caches, session.records, record.$path)),
  );
}

/**
 * Whether the difference keeps every file of `base` in its place and adds none while the page
 * shows exactly base's records: then taking it would change nothing, and in a large journal
 * sorting out its copies again costs more than the host's answer.
 */
function showsUnchanged({ session }: App, base: Listed, difference: Difference): boolean {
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
 * The whole journal as the host lists it now, fetched as the difference from the last listing
 * (`whole`: every file read again, for what no watcher hears, such as a write through a shared
 * memory map); `unchanged` when the page shows it already.
 */
async function fullListing(app: App, token: string, whole: boolean): Promise<{ listed: Listed; unchanged: boolean }> {
  const { session, caches } = app;
  const base = !whole && session.listed?.token === token ? session.listed : null;
  const difference = await load(token, base?.id ?? 0);
  if (base && showsUnchanged(app, base, difference))
    return { listed: { ...base, id: difference.listing }, unchanged: true };
  // Runs this side cannot place would be a fault of the host's; a fresh listing mends it.
  const listed =
    applyDifference(caches, base, token, difference, session.records) ??
    applyDifference(caches, null, token, await load(token, 0), session.records);
  if (!listed) throw "the host's listing names files it never sent";
  return { listed, unchanged: false };
}

/** Whether a save or a reset overtook a refresh answer; what it was fetched for may still be unknown then. */
function overtaken(app: App, generation: number, token: string): boolean {
  const { session } = app;
  if (generation === session.generation && !session.sample) return false;
  if (session.token === token && !session.sample) session.pending = true;
  return true;
}

/**
 * A full reload without paths, otherwise a refresh of those paths; `whole` reads every file
 * again rather than what changed since the last listing.
 */
export async function refreshJournal(app: App, paths: readonly string[] = [], whole = false): Promise<void> {
  const { session, caches } = app;
  if (!session.token || session.sample) return;
  if (session.busy || session.refreshing) {
    session.pending = true;
    session.pendingWhole ||= whole;
    return;
  }
  // A whole reload asked for while the session was busy is the one that runs after it.
  whole ||= session.pendingWhole;
  session.pendingWhole = false;
  const generation = ++session.generation;
  const token = session.token;
  session.refreshing = true;
  try {
    if (!paths.length) {
      const { listed, unchanged } = await fullListing(app, token, whole);
      // Whatever happened meanwhile, it is what the host's next difference starts from.
      if (session.token === token && !session.sample) session.listed = listed;
      if (overtaken(app, generation, token) || unchanged) return;
      takeListing(app, listed);
      return;
    }
    const files = await changed(token, paths);
    if (overtaken(app, generation, token)) return;
    const returned = files.map((file: Listing) => ("skip" in file ? null : parseEntry(caches, file)));
    if (returned.some((record) => !record) || touchesCopies(app, paths, returned as EntryRecord[])) {
      // Skipped files and conflict copies are only sorted out by a full listing.
      session.pending = true;
      return;
    }
    applyPartial(app, paths, returned as EntryRecord[]);
  } catch (error) {
    if (generation === session.generation) reportError(app, error);
  } finally {
    session.refreshing = false;
    if (session.pending && !session.busy) {
      session.pending = false;
      void refreshJournal(app);
    }
  }
}

/** Notes that the window lost the focus. */
export function onWindowBlur(app: App): void {
  app.away = true;
}

/**
 * Refreshes the open journal when the window gains focus. WebKitGTK hands the page two `focus`
 * events for one focus-in of the window (with one time stamp, or a millisecond apart); the
 * second would queue a second full reload behind the first, so only the first focus after the
 * window lost it asks for one.
 */
export function onWindowFocus(app: App): void {
  const { session } = app;
  if (!app.away) return;
  app.away = false;
  if (session.path && !session.sample) void refreshJournal(app);
}

function isChange(payload: unknown): payload is [string, string[]] {
  return Array.isArray(payload) && typeof payload[0] === "string" && Array.isArray(payload[1]);
}

function flushChanges(app: App, token: string): void {
  const { session } = app;
  session.debounce = undefined;
  const full = session.fullReload || session.changedPaths.size > partialLimit;
  const paths = [...session.changedPaths];
  session.changedPaths.clear();
  session.fullReload = false;
  if (token !== session.token || session.sample) return;
  void refreshJournal(app, full ? [] : paths);
}

/** Collects "journal-change" events of the open journal for 250 ms, then refreshes once. */
function onJournalChange(app: App, payload: unknown): void {
  const { session } = app;
  if (!isChange(payload)) return;
  const [token, paths] = payload;
  if (!session.token || session.sample || token !== session.token) return;
  if (paths.length === 0) session.fullReload = true;
  for (const path of paths) if (typeof path === "string") session.changedPaths.add(path);
  clearTimeout(session.debounce);
  session.debounce = setTimeout(() => flushChanges(app, token), debounceMs);
}

/** Subscribes to the host's change events; returns the unsubscribe function. */
export function listenJournal(app: App): () => void {
  return listen("journal-change", (payload) => onJournalChange(app, payload));
}
