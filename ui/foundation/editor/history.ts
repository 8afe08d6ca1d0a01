import type { App } from "../app.svelte";
import type { Caches } from "../caches";
import { parseEntry, type EntryRecord } from "../entries";
import { history, type Listing } from "../host";
import { reportError } from "../report";
import { openSheet } from "../view.svelte";
import { openEditor } from "./open";
import { editorSlice, type Version } from "./state.svelte";

/**
 * The host's versions of an entry, read as if they were the entry's file. Versions that do
 * not parse or cannot be read are left out. A version of another uid is the text of a sync
 * tool's copy made on another computer, kept here for this entry: it is shown with this
 * entry's uid, so restoring it replaces this entry.
 */
function readVersions(caches: Caches, files: readonly Listing[], entry: EntryRecord): Version[] {
  const versions: Version[] = [];
  for (const file of files) {
    if ("skip" in file) continue;
    const record = parseEntry(caches, { ...file, path: entry.$path });
    if (record) versions.push({ stamp: file.path, record: { ...record, uid: entry.uid } });
  }
  return versions;
}

/** The stamp begins with the save time in epoch milliseconds. */
export function versionTime(stamp: string): string {
  const moment = new Date(Number(stamp.split("-")[0]));
  return Number.isNaN(moment.getTime()) ? stamp : moment.toLocaleString();
}

export async function openHistory(app: App): Promise<void> {
  const { session, view, caches } = app;
  const editor = app.of(editorSlice);
  const entry = view.record;
  if (!entry?.uid || session.sample) return;
  try {
    const files = await history(session.token, entry.uid);
    // The user may have left the editor while the host was reading.
    if (view.sheet !== "edit" || view.record !== entry) return;
    editor.versions = readVersions(caches, files, entry);
    editor.returned = files.length;
    editor.newGoal = view.newGoal;
    openSheet(app, "history");
  } catch (error) {
    reportError(app, error);
  }
}

/** "Назад": the editor as it was, unsaved changes included. */
export function backToEditor(app: App): void {
  const { view } = app;
  const editor = app.of(editorSlice);
  openSheet(app, "edit");
  view.newGoal = editor.newGoal;
}

/**
 * The old content with the hash of the file the editor was opened on, so saving it replaces
 * that file through the usual conflict check.
 */
export function restoreVersion(app: App, version: Version): void {
  const { view } = app;
  openEditor(app, { ...version.record, $hash: view.record?.$hash ?? null });
}
