import { localDate } from "./dates";
import type { EntryRecord } from "./entries";
import { resetSlices, sheetOpened, showing } from "./features";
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
export const noticeMs = 5500;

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

export const view = $state({
  ...resettable(),
  morePages: false,
  sidebarHidden: false,
  /** width of the content column; decides whether the right-hand column shows */
  contentWidth: 1100,
  dragging: false,
  /** the minute last seen by the clock tick */
  now: new Date(),
});

let noticeTimer: ReturnType<typeof setTimeout> | undefined;

/** The notice and its undo button last 5500 ms from the latest notice. */
export function notify(message: Message): void {
  view.notice = message;
  clearTimeout(noticeTimer);
  noticeTimer = setTimeout(() => {
    view.notice = null;
    view.undo = [];
  }, noticeMs);
}

export function openSheet(id: Exclude<SheetId, "">, record?: EntryRecord): void {
  if (record) {
    view.record = record;
    view.opened = JSON.stringify(record);
  }
  view.error = null;
  view.sheetNote = null;
  view.sheet = id;
  view.newGoal = false;
  sheetOpened();
}

/** Takes the sheet away without the user's way of closing it (see closeSheet). */
export function hideSheet(): void {
  view.sheet = "";
  view.error = null;
  view.sheetNote = null;
}

/** Moves the view to a page (navigate without its guard); features keep their input per day. */
export function showPage(page: PageId, date?: string): void {
  const day = date ?? (pageInfo(page)?.onToday ? view.today : view.day);
  showing(page, view.day, day);
  view.day = day;
  view.page = page;
  hideSheet();
  view.listLimit = listStep;
  view.newGoal = false;
}

/** The view side of resetView; the sidebar's own state stays. */
export function clearView(): void {
  clearTimeout(noticeTimer);
  Object.assign(view, resettable());
  resetSlices();
}
