import type { App } from "./app.svelte";
import { weekStart } from "./dates";
import { anchorEntry } from "./anchor";
import { anchorPath, isOldInboxItem, type EntryRecord } from "./entries";
import { ingestSteps } from "./ingest";
import { beginOpening, endOpening, fetchedShare } from "./opening.svelte";
import { inSlices, windowPace } from "./slices";
import { choose, inDesktopHost, type OpenMode } from "./host";
import { reportError } from "./report";
import { holdDrafts, takeDrafts } from "./drafts.svelte";
import { takeListing } from "./refresh";
import { saveBatch } from "./save";
import { resetView } from "./session.svelte";
import { notify, openSheet, showPage } from "./view.svelte";
import { flagText } from "./fields";

function openingBatch(app: App, mode: OpenMode, records: readonly EntryRecord[]): EntryRecord[] {
  const { view, prefs } = app;
  const batch: EntryRecord[] = [];
  if (mode === "new" && !records.some((record) => record.$path === anchorPath)) {
    batch.push(anchorEntry(app, weekStart(view.today)));
  }
  if (prefs.autoArchive) {
    for (const record of records)
      if (isOldInboxItem(record, view.today)) batch.push({ ...record, archived: flagText(true) });
  }
  return batch;
}

/** The host's answer to a remembered journal whose folder is gone: "missing " and its path. */
function missingPath(error: unknown): string | null {
  return typeof error === "string" && error.startsWith("missing ") ? error.slice("missing ".length) : null;
}

/** Opens, creates, resumes or closes a journal; reports failures itself. */
export async function openJournal(app: App, mode: OpenMode): Promise<void> {
  const { session, view, caches } = app;
  if (!inDesktopHost()) {
    notify(app, { source: "Откройте приложение для компьютера" });
    return;
  }
  if (session.busy || session.sample) return;
  session.busy = true;
  let batch: EntryRecord[] | undefined;
  // Where the view stands in the journal open now, for a way back from an empty folder.
  const standing = session.path ? { page: view.page, day: view.day } : null;
  const back = mode === "back" ? session.before : null;
  // Without a dialog to answer first, the host starts reading the journal at once.
  if (mode === "resume" || mode === "back") beginOpening(app);
  try {
    // A large journal's answer arrives in parts: the fetch is the progress line's first share.
    const opening = await choose(mode, (received, total) => fetchedShare(app, total ? received / total : 0));
    if (mode === "close" || opening) holdDrafts(app);
    if (mode === "close" || (mode === "back" && !opening)) {
      resetView(app);
      session.close();
    } else if (opening) {
      // Taken in whole before anything changes: the view stays where it was meanwhile, and
      // saves wait, as the session is busy.
      fetchedShare(app, 1);
      const { listed, separated } = await inSlices(
        ingestSteps(caches, opening.token, opening.listing, opening.files, [], (share) => (app.opening.taken = share)),
        windowPace,
      );
      // Drawing the workspace is a slice of its own, whatever the last one left of its time.
      await windowPace.pause();
      resetView(app);
      session.listed = listed;
      session.path = opening.path;
      session.token = opening.token;
      session.missing = "";
      session.before = mode === "back" ? null : standing;
      takeListing(app, listed, separated);
      if (back) showPage(app, back.page, back.day);
      batch = openingBatch(app, mode, session.records);
    }
  } catch (error) {
    const missing = mode === "resume" ? missingPath(error) : null;
    if (missing) session.missing = missing;
    else reportError(app, error);
  } finally {
    session.busy = false;
    endOpening(app);
  }
  if (!batch) return;
  if (batch.length) {
    if ((await saveBatch(app, batch)) && mode === "new")
      notify(app, { source: "Дневник создан: {path}", values: { path: session.path } });
  } else if (!session.records.length) openSheet(app, "confirm");
  else if (session.skipped.length > 0)
    notify(app, { source: "Не удалось прочитать часть записей. Проверьте «Моя папка»." });
  if (view.sheet !== "confirm") session.before = null;
  takeDrafts(app, view.sheet !== "confirm");
}

/**
 * Leaving "Начать в этой папке?" without starting: back to the journal that was open before,
 * as it stood, or else nothing open.
 */
export function leaveConfirm(app: App): Promise<void> {
  const { session } = app;
  return openJournal(app, session.before ? "back" : "close");
}

/** "Начать" on the confirm sheet: the empty folder becomes a journal, its seasons from today's Monday. */
export function startJournal(app: App): Promise<boolean> {
  const { view } = app;
  return saveBatch(app, [anchorEntry(app, weekStart(view.today))]);
}
