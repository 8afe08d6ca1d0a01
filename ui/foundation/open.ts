import { weekStart } from "./dates";
import { anchorEntry } from "./anchor";
import { anchorPath, isOldInboxItem, type EntryRecord } from "./entries";
import { listedOf } from "./listed";
import { choose, inDesktopHost, type OpenMode } from "./host";
import { prefs } from "./prefs.svelte";
import { reportError } from "./report";
import { holdDrafts, takeDrafts } from "./drafts.svelte";
import { takeListing } from "./refresh";
import { saveBatch } from "./save";
import { resetView, session } from "./session.svelte";
import { notify, openSheet, view } from "./view.svelte";
import { flagText } from "./fields";

function openingBatch(mode: OpenMode, records: readonly EntryRecord[]): EntryRecord[] {
  const batch: EntryRecord[] = [];
  if (mode === "new" && !records.some((record) => record.$path === anchorPath)) {
    batch.push(anchorEntry(weekStart(view.today)));
  }
  if (prefs.autoArchive) {
    for (const record of records)
      if (isOldInboxItem(record, view.today)) batch.push({ ...record, archived: flagText(true) });
  }
  return batch;
}

/** Opens, creates, resumes or closes a journal; reports failures itself. */
export async function openJournal(mode: OpenMode): Promise<void> {
  if (!inDesktopHost()) {
    notify({ source: "Откройте приложение для компьютера" });
    return;
  }
  if (session.busy || session.sample) return;
  session.busy = true;
  let batch: EntryRecord[] | undefined;
  try {
    const opening = await choose(mode);
    if (mode === "close" || opening) holdDrafts();
    if (mode === "close") {
      resetView();
      session.records = [];
      session.path = "";
      session.token = "";
      session.skipped = [];
      session.copies = [];
      session.listed = null;
    } else if (opening) {
      resetView();
      const listed = listedOf(opening.token, opening.listing, opening.files, []);
      session.listed = listed;
      session.path = opening.path;
      session.token = opening.token;
      takeListing(listed);
      batch = openingBatch(mode, session.records);
    }
  } catch (error) {
    reportError(error);
  } finally {
    session.busy = false;
  }
  if (!batch) return;
  if (batch.length) await saveBatch(batch);
  else if (!session.records.length) openSheet("confirm");
  else if (session.skipped.length > 0) notify({ source: "Не удалось прочитать часть записей. Проверьте «Моя папка»." });
  takeDrafts(view.sheet !== "confirm");
}

/** "Начать" on the confirm sheet: the empty folder becomes a journal, its seasons from today's Monday. */
export function startJournal(): Promise<boolean> {
  return saveBatch([anchorEntry(weekStart(view.today))]);
}
