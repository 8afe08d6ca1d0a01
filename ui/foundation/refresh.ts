import { parseEntry, type EntryRecord, type File } from "./entries";
import { changed, listen, load } from "./host";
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
 * Takes a full listing. A held record whose path and hash are unchanged is kept as it is,
 * without parsing its text again; when every record is kept in place the list is left alone,
 * so an unchanged journal redraws nothing.
 */
function applyFull(files: readonly File[]): void {
  const current = session.records;
  const records: EntryRecord[] = [];
  for (const file of files) {
    const kept = recordAt(current, file.path);
    const record = kept && kept.$hash === file.hash ? kept : parseEntry(file);
    if (record) records.push(record);
  }
  if (records.length !== current.length || records.some((record, i) => record !== current[i])) {
    session.records = records;
  }
  session.skipped = files.length - records.length;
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
    const files = await (paths.length ? changed(token, paths) : load(token));
    if (generation !== session.generation || session.sample) {
      // A save overtook this answer; what it was fetched for may still be unknown here.
      if (session.token === token && !session.sample) session.pending = true;
      return;
    }
    if (!paths.length) {
      applyFull(files);
      return;
    }
    const returned = files.map(parseEntry);
    if (returned.some((record) => !record)) {
      // An unreadable file is only counted by a full listing.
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
