import { isDate } from "./dates";
import { leaveConfirm } from "./open";
import { session } from "./session.svelte";
import { hideSheet, showPage, view, type PageId } from "./view.svelte";

/**
 * Moves the view, unless no journal is open or a save or journal operation is under way. A
 * day that is no date is never shown, so nothing is ever saved with it as a date.
 */
export function navigate(page: PageId, date?: string): void {
  if (!session.journalOpen || session.busy || (date !== undefined && !isDate(date))) return;
  showPage(page, date);
}

/** The user's way out of a sheet; leaving the confirm sheet closes the empty journal. */
export function closeSheet(): void {
  if (view.sheet === "confirm") void leaveConfirm();
  else if (!session.busy) hideSheet();
}
