import { anchoredBatch } from "./anchor";
import { newUid, parseEntry, serializeEntry, type EntryRecord } from "./entries";
import { write } from "./host";
import { checkLimits } from "./limits";
import { recordAt } from "./positions";
import { refreshJournal } from "./refresh";
import { reportError, showError } from "./report";
import { session } from "./session.svelte";
import { mergeEntries } from "./transforms";
import { conflictPath, resolveConflict } from "./conflict/resolve";
import { hideSheet, notify, view } from "./view.svelte";

/** The records as the host stored them; the sample journal only gets fresh hashes. */
async function store(batch: readonly EntryRecord[]): Promise<EntryRecord[]> {
  if (session.sample) return batch.map((record) => ({ ...record, $hash: newUid() }));
  const files = await write(session.token, batch.map(serializeEntry));
  const stored = files.map(parseEntry).filter((record) => record !== null);
  // The host stores what it was sent, so this only happens if it changed the text: reread all.
  if (stored.length !== files.length) session.pending = true;
  return stored;
}

/**
 * The one way entries change: checks the journal limits, writes the batch (with the season
 * anchor when it saves a season's entry or goal and the journal has none), and only then
 * takes the stored records into memory. Returns whether the batch was stored.
 */
export async function saveBatch(changes: readonly EntryRecord[], undoable = false): Promise<boolean> {
  if (session.busy || !session.journalOpen || !changes.length) return false;
  const batch = anchoredBatch(session.records, changes, session.gridToday);
  const refusal = checkLimits(session.records, batch);
  if (refusal) {
    showError({ source: refusal });
    return false;
  }
  session.busy = true;
  session.generation++;
  view.error = null;
  const paths = new Set(batch.map((record) => record.$path));
  const previous = undoable ? [...paths].flatMap((path) => recordAt(session.records, path) ?? []) : [];
  let conflicted: string | null = null;
  try {
    const stored = await store(batch);
    const hashes = new Map(stored.map((record) => [record.$path, record.$hash]));
    session.records = mergeEntries(session.records, stored);
    hideSheet();
    // Written back with the new hashes, so undoing passes the host's conflict check.
    view.undo = previous.map((record) => ({ ...record, $hash: hashes.get(record.$path) ?? record.$hash }));
    notify({ source: "Сохранено" });
    return true;
  } catch (error) {
    conflicted = session.sample ? null : conflictPath(error);
    if (!conflicted || !batch.some((record) => record.$path === conflicted)) {
      conflicted = null;
      reportError(error);
    }
    session.pending = true;
  } finally {
    session.busy = false;
    if (session.pending) {
      session.pending = false;
      void refreshJournal();
    }
  }
  return conflicted ? resolveConflict(batch, conflicted, (rebased) => saveBatch(rebased, undoable)) : false;
}

/** Saves the previous versions kept by the last undoable save. */
export function undoLast(): Promise<boolean> {
  return saveBatch([...view.undo]);
}
