import type { App } from "./app.svelte";
import { anchoredBatch } from "./anchor";
import { newUid, parseEntry, serializeEntry, type EntryRecord } from "./entries";
import { write } from "./host";
import { checkLimits } from "./limits";
import { recordAt } from "./positions";
import { refreshJournal } from "./refresh";
import { reportError, showError } from "./report";
import { mergeEntries } from "./transforms";
import { conflictPath, resolveConflict } from "./conflict/resolve";
import { hideSheet, notify } from "./view.svelte";

/** The records as the host stored them; the sample journal only gets fresh hashes. */
async function store(app: App, batch: readonly EntryRecord[]): Promise<EntryRecord[]> {
  const { session } = app;
  if (session.sample) return batch.map((record) => ({ ...record, $hash: newUid() }));
  const files = await write(session.token, batch.map(serializeEntry));
  const stored = files.map((file) => parseEntry(app.caches, file)).filter((record) => record !== null);
  // The host stores what it was sent, so this only happens if it changed the text: reread all.
  if (stored.length !== files.length) session.pending = true;
  return stored;
}

/**
 * The one way entries change: checks the journal limits, writes the batch (with the season
 * anchor when it saves a season's entry or goal and the journal has none), and only then
 * takes the stored records into memory. Returns whether the batch was stored.
 */
export async function saveBatch(app: App, changes: readonly EntryRecord[], undoable = false): Promise<boolean> {
  const { session, view, caches } = app;
  if (session.busy || !session.journalOpen || !changes.length) return false;
  const batch = anchoredBatch(app, session.records, changes, session.gridToday);
  const refusal = checkLimits(caches, session.records, batch);
  if (refusal) {
    showError(app, { source: refusal });
    return false;
  }
  session.busy = true;
  session.generation++;
  view.error = null;
  const paths = new Set(batch.map((record) => record.$path));
  const previous = undoable ? [...paths].flatMap((path) => recordAt(caches, session.records, path) ?? []) : [];
  let conflicted: string | null = null;
  try {
    const stored = await store(app, batch);
    const hashes = new Map(stored.map((record) => [record.$path, record.$hash]));
    session.records = mergeEntries(caches, session.records, stored);
    hideSheet(app);
    // Written back with the new hashes, so undoing passes the host's conflict check.
    view.undo = previous.map((record) => ({ ...record, $hash: hashes.get(record.$path) ?? record.$hash }));
    notify(app, { source: "Сохранено" });
    return true;
  } catch (error) {
    conflicted = session.sample ? null : conflictPath(error);
    if (!conflicted || !batch.some((record) => record.$path === conflicted)) {
      conflicted = null;
      reportError(app, error);
    }
    session.pending = true;
  } finally {
    session.busy = false;
    if (session.pending) {
      session.pending = false;
      void refreshJournal(app);
    }
  }
  return conflicted ? resolveConflict(app, batch, conflicted, (rebased) => saveBatch(app, rebased, undoable)) : false;
}

/** Saves the previous versions kept by the last undoable save. */
export function undoLast(app: App): Promise<boolean> {
  return saveBatch(app, [...app.view.undo]);
}
