import { entryName, type EntryRecord } from "../entries";
import { openSheet } from "../view.svelte";
import { editor } from "./state.svelte";
import { stopText } from "./stopTime";

/** Opens the editor on a copy; an entry without a title shows its file name in the field. */
export function openEditor(record: EntryRecord): void {
  editor.goalText = "";
  editor.goalKind = "season";
  editor.stop = stopText(record.stop);
  openSheet("edit", { ...record, title: record.title || entryName(record) });
}
