// What follows a save the host refused because an entry changed on disk since it was read:
// the sheet stays open with everything typed, and the person chooses which text the file keeps.
import type { App } from "../app.svelte";
import { parseEntry, serializeEntry, type EntryRecord } from "../entries";
import { changed, keep } from "../host";
import { reportError } from "../report";
import { mergeEntries } from "../transforms";
import { recordAt } from "../positions";
import { hideSheet, openSheet } from "../view.svelte";
import { askConflict } from "./conflict.svelte";

/** The entry path of a host's conflict refusal ("conflict <path>", maybe with more after "; "), or null. */
export function conflictPath(error: unknown): string | null {
  if (typeof error !== "string" || !error.startsWith("conflict ")) return null;
  const path = error.slice("conflict ".length);
  const end = path.indexOf("; ");
  return end < 0 ? path : path.slice(0, end);
}

/** The fields (the body among them) in which `record` differs from `base`; a missing value is an empty one. */
function changedFields(base: EntryRecord, record: EntryRecord): Set<string> {
  const changed = new Set<string>();
  for (const key of new Set([...Object.keys(base), ...Object.keys(record)])) {
    if (key === "$hash" || key === "$path" || key === "$kind") continue;
    if ((base[key] ?? "") !== (record[key] ?? "")) changed.add(key);
  }
  return changed;
}

/**
 * The typed changes laid over the text on disk, when the two changed different fields of the
 * text both started from; null when they touched a field alike, or that text is not known.
 */
function mergedChanges(
  base: EntryRecord | undefined,
  mine: EntryRecord,
  theirs: EntryRecord | null,
): EntryRecord | null {
  if (!base || !theirs || base.$hash !== mine.$hash) return null;
  const ours = changedFields(base, mine);
  const others = changedFields(base, theirs);
  for (const key of ours) if (others.has(key)) return null;
  const merged: EntryRecord = { ...theirs };
  for (const key of ours) merged[key] = mine[key];
  return merged;
}

/** The file at path as it stands: its record (null when gone or unreadable) and its hash. */
async function onDisk(app: App, path: string): Promise<{ theirs: EntryRecord | null; hash: string | null }> {
  const { session, caches } = app;
  const [file] = await changed(session.token, [path]);
  if (!file) return { theirs: null, hash: null };
  if ("skip" in file) throw file.skip;
  return { theirs: parseEntry(caches, file), hash: file.hash };
}

/**
 * Changes to different fields are merged without asking. Otherwise asks which text to keep
 * and carries the choice out: "Оставить мою" saves the batch again over
 * the text now on disk, which goes to the entry's history as every replaced text does; "Взять
 * другую" keeps the typed text in the entry's history and shows the sheet on the text on disk.
 * Answers whether the batch was stored in the end.
 */
export async function resolveConflict(
  app: App,
  batch: readonly EntryRecord[],
  path: string,
  save: (batch: readonly EntryRecord[]) => Promise<boolean>,
): Promise<boolean> {
  const { session, view, caches } = app;
  const mine = batch.find((record) => record.$path === path);
  const token = session.token;
  if (!mine) return false;
  // The text the sheet started from, taken before the reload that follows the refusal replaces it.
  const base = recordAt(caches, session.records, path);
  let disk: Awaited<ReturnType<typeof onDisk>>;
  try {
    disk = await onDisk(app, path);
  } catch (error) {
    reportError(app, error);
    return false;
  }
  if (session.token !== token) return false;
  const merged = mergedChanges(base, mine, disk.theirs);
  if (merged) return save(batch.map((record) => (record.$path === path ? merged : record)));
  const choice = await askConflict(app, "Запись изменена в другом месте", disk.theirs);
  if (session.token !== token) return false;
  if (choice === "mine") {
    // Later saves from the same sheet start from the text now on disk too.
    if (view.record?.$path === path) view.record = { ...view.record, $hash: disk.hash };
    return save(batch.map((record) => (record.$path === path ? { ...record, $hash: disk.hash } : record)));
  }
  if (choice === "theirs" && disk.theirs) {
    try {
      await keep(token, path, serializeEntry(mine).text);
    } catch (error) {
      reportError(app, error);
      return false;
    }
    session.records = mergeEntries(caches, session.records, [disk.theirs]);
    reopen(app, disk.theirs);
  }
  return false;
}

/** The open sheet again on the entry as it stands on disk; a sheet about another entry closes. */
function reopen(app: App, theirs: EntryRecord): void {
  const { view } = app;
  const sheet = view.sheet;
  if (!sheet) return;
  const opener = app.features.reopenerOf(sheet);
  if (opener) opener(theirs);
  else if (view.record?.$path === theirs.$path) openSheet(app, sheet, { ...theirs });
  else hideSheet(app);
}
