import type { App } from "../app.svelte";
import { entryName, type EntryRecord } from "../entries";
import { navigate } from "../navigation";
import { saveBatch } from "../save";
import { openEditor } from "../editor/open";
import { isArchived } from "../fields";
import { isDate } from "../dates";

const previewLength = 120;

/** What a row shows as its title; an entry without one is named by its file. */
export function rowTitle(record: EntryRecord): string {
  return record.title || entryName(record);
}

/** The review, else the note to self, else the start of the body. */
export function preview(record: EntryRecord): string {
  if (record.review) return record.review;
  if (record.toSelf) return record.toSelf;
  // Counted in characters, so a cut never splits a letter written as two code units; only the
  // start of a long body is read.
  let start = "";
  let count = 0;
  for (const letter of record.$body ?? "") {
    if (count++ === previewLength) break;
    start += letter;
  }
  return start;
}

/**
 * An active day opens on the Today page; everything else, archived days too, in the editor, and
 * so does a file in the days' folder whose name is no date, which has no day page to show.
 */
export function chooseEntry(app: App, record: EntryRecord): void {
  if (record.$kind === "day" && !isArchived(record) && isDate(entryName(record)))
    navigate(app, "today", entryName(record));
  else openEditor(app, record);
}

/** A restored task never returns as a priority, so it cannot break the limit of three. */
export function restoreEntry(app: App, record: EntryRecord): Promise<boolean> {
  return saveBatch(app, [{ ...record, archived: "", main: "" }], true);
}
