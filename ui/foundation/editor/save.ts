import { isActive, type EntryRecord } from "../entries";
import { recordAt } from "../positions";
import { saveBatch } from "../save";
import { session } from "../session.svelte";
import { view } from "../view.svelte";
import { editedRecord, editorBatch } from "./batch";
import { editor } from "./state.svelte";
import { reviewMovedTwice } from "../features";
import { count, flagText, isDone } from "../fields";

function storedOf(record: EntryRecord): EntryRecord | undefined {
  return recordAt(session.records, record.$path);
}

function isMovedTwice(task: EntryRecord): boolean {
  return task.$kind === "task" && count(task, "moves") >= 2 && !isDone(task);
}

/** The editor form's submit: writes the edited entry; on failure the sheet keeps the input. */
export async function saveEditor(event?: Event): Promise<void> {
  event?.preventDefault();
  const sheet = view.record;
  if (view.sheet !== "edit" || !sheet) return;
  const goal = { text: view.newGoal ? editor.goalText : "", kind: editor.goalKind, keys: session.periodKeys };
  const batch = editorBatch({ ...sheet }, storedOf(sheet), editor.stop, goal);
  if (!batch || !(await saveBatch(batch))) return;
  const saved = storedOf(batch[batch.length - 1]);
  if (saved && isMovedTwice(saved)) reviewMovedTwice(saved);
}

/** "В архив" / "Вернуть": saves the editor's values with the archive flag turned over. */
export async function toggleArchive(): Promise<void> {
  const sheet = view.record;
  if (view.sheet !== "edit" || !sheet) return;
  const record = editedRecord({ ...sheet }, storedOf(sheet), editor.stop);
  if (!record) return;
  await saveBatch([{ ...record, archived: flagText(isActive(sheet)), main: "" }], true);
}
