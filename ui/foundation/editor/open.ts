import { offerCopies } from "../copies/offer";
import { entryName, type EntryRecord } from "../entries";
import { session } from "../session.svelte";
import { openSheet } from "../view.svelte";
import { editor } from "./state.svelte";
import { stopText } from "./stopTime";

/**
 * Opens the editor on a copy; an entry without a title shows its file name in the field. An
 * entry with a sync tool's copy from another computer asks at once which text to keep.
 */
export function openEditor(record: EntryRecord): void {
  editor.goalText = "";
  editor.goalKind = "season";
  editor.stop = stopText(record.stop);
  openSheet("edit", { ...record, title: record.title || entryName(record) });
  if (session.conflicted.has(record.$path)) void offerCopies(record.$path, openEditor);
}
