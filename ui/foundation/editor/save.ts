import type { App } from "../app.svelte";
import { isActive, type EntryRecord } from "../entries";
import { recordAt } from "../positions";
import { saveBatch } from "../save";
import { editedRecord, editorBatch } from "./batch";
import { editorSlice } from "./state.svelte";
import { count, flagText, isDone } from "../fields";

function storedOf(app: App, record: EntryRecord): EntryRecord | undefined {
  const { session, caches } = app;
  return recordAt(caches, session.records, record.$path);
}

function isMovedTwice(task: EntryRecord): boolean {
  return task.$kind === "task" && count(task, "moves") >= 2 && !isDone(task);
}

/** The editor form's submit: writes the edited entry; on failure the sheet keeps the input. */
export async function saveEditor(app: App, event?: Event): Promise<void> {
  const { session, view } = app;
  const editor = app.of(editorSlice);
  event?.preventDefault();
  const sheet = view.record;
  if (view.sheet !== "edit" || !sheet) return;
  const goal = { text: view.newGoal ? editor.goalText : "", kind: editor.goalKind, keys: session.periodKeys };
  const batch = editorBatch({ ...sheet }, storedOf(app, sheet), editor.stop, goal);
  if (!batch || !(await saveBatch(app, batch))) return;
  const saved = storedOf(app, batch[batch.length - 1]);
  if (saved && isMovedTwice(saved)) app.features.reviewMovedTwice(saved);
}

/** "В архив" / "Вернуть": saves the editor's values with the archive flag turned over. */
export async function toggleArchive(app: App): Promise<void> {
  const { view } = app;
  const editor = app.of(editorSlice);
  const sheet = view.record;
  if (view.sheet !== "edit" || !sheet) return;
  const record = editedRecord({ ...sheet }, storedOf(app, sheet), editor.stop);
  if (!record) return;
  await saveBatch(app, [{ ...record, archived: flagText(isActive(sheet)), main: "" }], true);
}
