import type { App } from "./app.svelte";
import { isDate } from "./dates";
import { leaveConfirm } from "./open";
import { hideSheet, showPage, type PageId } from "./view.svelte";

/**
 * Moves the view, unless no journal is open or a save or journal operation is under way. A
 * day that is no date is never shown, so nothing is ever saved with it as a date.
 */
export function navigate(app: App, page: PageId, date?: string): void {
  const { session } = app;
  if (!session.journalOpen || session.busy || (date !== undefined && !isDate(date))) return;
  showPage(app, page, date);
}

/** The user's way out of a sheet; leaving the confirm sheet closes the empty journal. */
export function closeSheet(app: App): void {
  const { session, view } = app;
  if (view.sheet === "confirm") void leaveConfirm(app);
  else if (!session.busy) hideSheet(app);
}
