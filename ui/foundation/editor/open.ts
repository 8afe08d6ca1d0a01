import type { App } from "../app.svelte";
import { offerCopies } from "../copies/offer";
import { entryName, type EntryRecord } from "../entries";
import { openSheet } from "../view.svelte";
import { editorSlice } from "./state.svelte";
import { stopText } from "./stopTime";

/**
 * Opens the editor on a copy; an entry without a title shows its file name in the field. An
 * entry with a sync tool's copy from another computer asks at once which text to keep.
 */
export function openEditor(app: App, record: EntryRecord): void {
  const { session } = app;
  const editor = app.of(editorSlice);
  editor.goalText = "";
  editor.goalKind = "season";
  editor.stop = stopText(record.stop);
  openSheet(app, "edit", { ...record, title: record.title || entryName(record) });
  if (session.conflicted.has(record.$path)) void offerCopies(app, record.$path, (again) => openEditor(app, again));
}
