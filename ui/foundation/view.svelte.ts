import { localDate } from "./dates";
import type { App } from "./app.svelte";
import type { EntryRecord } from "./entries";
import type { Message } from "./message";
import { pageInfo, type PageId } from "./pages";

export type { PageId };

export type SheetId =
  | ""
  | "confirm"
  | "more"
  | "quick"
  | "fromInbox"
  | "edit"
  | "history"
  | "search"
  | "taskmenu"
  | "replace"
  | "resolve"
  | "evening"
  | "weekly"
  | "tour"
  | "minute"
  | "settings"
  | "about"
  | "keys"
  | "update";

export const listStep = 75;
const noticeMs = 5500;

/** Everything a change of session returns to its default. */
function resettable() {
  const today = localDate();
  return {
    page: "today" as PageId,
    day: today,
    today,
    sheet: "" as SheetId,
    /** the copy of an entry the open sheet works on */
    record: null as EntryRecord | null,
    /** that copy as the sheet opened, as JSON, to tell what was typed since */
    opened: "",
    newGoal: false,
    search: "",
    error: null as Message | null,
    /** a word about the open sheet itself, shown at its top; gone when the sheet closes */
    sheetNote: null as Message | null,
    notice: null as Message | null,
    /** previous versions of the records changed by the last undoable save */
    undo: [] as EntryRecord[],
    archiveSelection: [] as string[],
    listLimit: listStep,
  };
}

function initialView() {
  return {
    ...resettable(),
    morePages: false,
    sidebarHidden: false,
    /** width of the content column; decides whether the right-hand column shows */
    contentWidth: 1100,
    dragging: false,
    /** the minute last seen by the clock tick */
    now: new Date(),
  };
}

export type View = ReturnType<typeof initialView>;

/** The view of a fresh instance: today's page, no sheet. */
export function createView(): View {
  const view = $state(initialView());
  return view;
}

/** The notice and its undo button last 5500 ms from the latest notice. */
export function notify(app: App, message: Message): void {
  const { view } = app;
  view.notice = message;
  clearTimeout(app.noticeTimer);
  app.noticeTimer = setTimeout(() => {
    view.notice = null;
    view.undo = [];
  }, noticeMs);
}

export function openSheet(app: App, id: Exclude<SheetId, "">, record?: EntryRecord): void {
  const { view } = app;
  if (record) {
    view.record = record;
    view.opened = JSON.stringify(record);
  }
  view.error = null;
  view.sheetNote = null;
  view.sheet = id;
  view.newGoal = false;
  app.features.sheetOpened();
}

/** Takes the sheet away without the user's way of closing it (see closeSheet). */
export function hideSheet({ view }: App): void {
  view.sheet = "";
  view.error = null;
  view.sheetNote = null;
}

/** Moves the view to a page (navigate without its guard); features keep their input per day. */
export function showPage(app: App, page: PageId, date?: string): void {
  const { view } = app;
  const day = date ?? (pageInfo(page)?.onToday ? view.today : view.day);
  app.features.showing(page, view.day, day);
  view.day = day;
  view.page = page;
  hideSheet(app);
  view.listLimit = listStep;
  view.newGoal = false;
}

/** The view side of resetView; the sidebar's own state stays. */
export function clearView(app: App): void {
  clearTimeout(app.noticeTimer);
  Object.assign(app.view, resettable());
  app.features.resetSlices();
}
