// Every draft the program holds (what was typed and not yet saved) is kept in the web view's
// local storage as it is typed, one key per journal, and given back when the same journal opens
// again: after the window was closed, or the program crashed or was killed. A draft goes when it
// is saved, cleared, or its sheet is cancelled, since then it is no longer in the view.
import { untrack } from "svelte";
import type { App } from "./app.svelte";
import { openEditor } from "./editor/open";
import type { EntryRecord } from "./entries";
import type { Slice } from "./state.svelte";
import { openSheet, showPage, type PageId, type SheetId } from "./view.svelte";

const prefix = "drafts:";

/** What is kept of one journal. */
interface Kept {
  page: PageId;
  day: string;
  slices: unknown[];
  /** the open sheet with what was typed into it, and its entry as it opened */
  sheet: { id: Exclude<SheetId, "">; record: EntryRecord; opened: string } | null;
}

/** The journal whose drafts the view holds now; none until they were given back at its opening. */
const keepingPiece: Slice<{ path: string }> = { initial: () => ({ path: "" }) };

function storage(): Storage | null {
  try {
    return typeof localStorage === "undefined" ? null : localStorage;
  } catch {
    return null;
  }
}

const blank = (value: unknown): boolean =>
  value == null ||
  value === "" ||
  (Array.isArray(value) && value.every(blank)) ||
  (typeof value === "object" && !Array.isArray(value) && Object.values(value as object).every(blank));

/** What the view holds that was typed and not saved; null when nothing. */
function draftsNow(app: App): Kept | null {
  const { view } = app;
  const sheet =
    view.sheet && view.record && app.features.sheetTyped(view.sheet)
      ? { id: view.sheet, record: { ...view.record }, opened: view.opened }
      : null;
  const slices = app.features.slicesDrafts();
  if (!sheet && slices.every(blank)) return null;
  return { page: view.page, day: view.day, slices, sheet };
}

/** Writes the drafts of the open journal; the sample journal's are never kept. */
function write(app: App, kept: Kept | null): void {
  const { session } = app;
  const store = storage();
  // Which journal is kept is no reason to write again: only the drafts and the session are.
  const keeping = untrack(() => app.of(keepingPiece).path);
  if (!store || !keeping || keeping !== session.path || session.sample) return;
  try {
    if (kept) store.setItem(prefix + keeping, JSON.stringify(kept));
    else store.removeItem(prefix + keeping);
  } catch {
    // A full storage keeps what it held; the input stays in the view.
  }
}

/** Writes the drafts the view holds now; what the effect of keepDrafts runs at each change. */
export function writeDrafts(app: App): void {
  const { session } = app;
  const kept = draftsNow(app);
  // Read after the drafts, so a change of journal also writes.
  void session.path;
  void session.sample;
  write(app, kept);
}

/** Keeps the drafts as they change, for as long as the page lives; answers what stops it. */
export function keepDrafts(app: App): () => void {
  return $effect.root(() => {
    $effect(() => writeDrafts(app));
  });
}

/** Stops writing while the view changes journals, so a cleared view never replaces what was kept. */
export function holdDrafts(app: App): void {
  app.of(keepingPiece).path = "";
}

/**
 * Gives back the drafts kept for the journal just opened (unless `restore` is false), and keeps
 * its drafts from now on.
 */
export function takeDrafts(app: App, restore = true): void {
  const { session, view } = app;
  const keeping = app.of(keepingPiece);
  keeping.path = "";
  const store = storage();
  const path = session.path;
  if (!path || session.sample) return;
  if (!restore) {
    keeping.path = path;
    return;
  }
  let kept: Kept | null;
  try {
    kept = JSON.parse(store?.getItem(prefix + path) ?? "null") as Kept | null;
  } catch {
    kept = null;
  }
  if (kept && typeof kept === "object" && Array.isArray(kept.slices)) {
    if (kept.sheet) {
      showPage(app, kept.page, kept.day);
      const { id, record, opened } = kept.sheet;
      if (id === "edit") openEditor(app, record);
      else openSheet(app, id, record);
      view.opened = opened;
    }
    app.features.takeSlicesDrafts(kept.slices);
    if (kept.sheet) view.sheetNote = { source: "Восстановлен несохранённый текст" };
  }
  keeping.path = path;
}
