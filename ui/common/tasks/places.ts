// Where a task list's rows stand while the lists hold their places (held.svelte.ts says when).
import type { EntryRecord } from "../../foundation/entries";

export interface PlacedRow {
  task: EntryRecord;
  /** the task has left this list: its row stays here, dimmed, until the lists settle */
  leaving: boolean;
}

/**
 * The rows of a list. Held, the paths it showed at the first click keep their places, each with
 * the task as the journal now has it (`current`; one that is gone is dropped), and the tasks new to
 * the list follow; a task that another list holds (`heldElsewhere`) waits there. Not held, the
 * tasks in their own order, less those another list still holds.
 */
export function placedRows(
  tasks: readonly EntryRecord[],
  held: readonly string[] | undefined,
  heldElsewhere: ReadonlySet<string>,
  current: (path: string) => EntryRecord | undefined,
): PlacedRow[] {
  const here = new Map(tasks.map((task) => [task.$path, task]));
  const rows: PlacedRow[] = [];
  for (const path of held ?? []) {
    const task = here.get(path) ?? current(path);
    if (task) rows.push({ task, leaving: !here.has(path) });
  }
  const placed = new Set(held);
  for (const task of tasks) {
    if (!placed.has(task.$path) && !heldElsewhere.has(task.$path)) rows.push({ task, leaving: false });
  }
  return rows;
}
