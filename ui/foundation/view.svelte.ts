import { localDate } from "./dates";
import type { EntryRecord } from "./entries";
import type { Message } from "./message";

export type PageId =
  | "today"
  | "inbox"
  | "week"
  | "notes"
  | "projects"
  | "season"
  | "year"
  | "review"
  | "archive"
  | "restart"
  | "folder"
  | "settings"
  | "focus";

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
  | "update";

/** Unsent input of a day that is not in view. */
export interface DayDrafts {
  intent: string;
  first: string;
  input: string;
  letter: string;
}

export interface FocusTimer {
  /** uid of the task being focused on */
  id: string;
  /** when the countdown reaches zero, in epoch milliseconds; 0 while paused or finished */
  end: number;
}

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
    step: 0,
    lessonAnswer: -1,
    newGoal: false,
    drafts: {} as Record<string, DayDrafts>,
    intent: "",
    first: "",
    input: "",
    letter: "",
    capture: "",
    quick: "",
    /** the restart page's agreement and the resolve sheet's person: one value */
    agreement: "",
    search: "",
    error: null as Message | null,
    notice: null as Message | null,
    /** previous versions of the records changed by the last undoable save */
    undo: [] as EntryRecord[],
    /** uid of the project shown on the projects page */
    selected: "",
    focus: null as FocusTimer | null,
    /** focus seconds left */
    clock: 0,
    previousPage: "today" as PageId,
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
  if (record) view.record = record;
  view.error = null;
  view.sheet = id;
  view.step = 0;
  view.lessonAnswer = -1;
  view.newGoal = false;
}

/** Takes the sheet away without the user's way of closing it (see closeSheet). */
export function hideSheet(): void {
  view.sheet = "";
  view.error = null;
}

function stashDrafts(): void {
  const drafts = { intent: view.intent, first: view.first, input: view.input, letter: view.letter };
  if (Object.values(drafts).some(Boolean)) view.drafts[view.day] = drafts;
  else delete view.drafts[view.day];
}

/** Moves the view to a page, keeping unsent input per day (navigate without its guard). */
export function showPage(page: PageId, date?: string): void {
  stashDrafts();
  const day = date ?? (page === "today" || page === "restart" ? view.today : view.day);
  if (day !== view.day) {
    const drafts = view.drafts[day];
    view.day = day;
    view.intent = drafts?.intent ?? "";
    view.first = drafts?.first ?? "";
    view.input = drafts?.input ?? "";
    view.letter = drafts?.letter ?? "";
  }
  if (page === "projects") view.selected = "";
  view.page = page;
  hideSheet();
  view.listLimit = listStep;
  view.newGoal = false;
}

/** Seconds left follow from the end moment, so late ticks never drift. */
export function tickFocus(now = Date.now()): void {
  if (!view.focus?.end) return;
  view.clock = Math.max(0, Math.ceil((view.focus.end - now) / 1000));
  if (view.clock === 0) view.focus.end = 0;
}

/** The view side of resetView; the sidebar's own state stays. */
export function clearView(): void {
  clearTimeout(noticeTimer);
  Object.assign(view, resettable());
}
