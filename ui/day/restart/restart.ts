// What the restart page lists and archives: the promises made to others and the old Inbox
// items the user may let go.
import type { App } from "../../foundation/app.svelte";
import { isOldInboxItem, type EntryRecord } from "../../foundation/entries";
import { flagText, isDone } from "../../foundation/fields";
import { saveBatch } from "../../foundation/save";

/** Active, unfinished tasks promised to somebody, in journal order. */
export function promisesOf(activeTasks: readonly EntryRecord[]): EntryRecord[] {
  return activeTasks.filter((task) => !!task.person && !isDone(task));
}

export function oldItemsOf(inboxItems: readonly EntryRecord[], today: string): EntryRecord[] {
  return inboxItems.filter((item) => isOldInboxItem(item, today));
}

/**
 * The ticked items that the page still lists. The selection outlives navigation, so an item
 * dated or archived elsewhere meanwhile may still be in it; such an item is never archived.
 */
export function selectedItems(oldItems: readonly EntryRecord[], selection: readonly string[]): EntryRecord[] {
  const ticked = new Set(selection);
  return oldItems.filter((item) => ticked.has(item.uid ?? ""));
}

/** "В архив": the listed ticked items in one undoable batch; the rest leave the selection. */
export async function archiveSelected(app: App): Promise<boolean> {
  const { session, view } = app;
  const chosen = selectedItems(oldItemsOf(session.inboxItems, view.today), view.archiveSelection);
  const listed = new Set(chosen.map((item) => item.uid));
  view.archiveSelection = view.archiveSelection.filter((uid) => listed.has(uid));
  if (!chosen.length) return false;
  const saved = await saveBatch(
    app,
    chosen.map((item) => ({ ...item, archived: flagText(true) })),
    true,
  );
  if (saved) view.archiveSelection = [];
  return saved;
}
