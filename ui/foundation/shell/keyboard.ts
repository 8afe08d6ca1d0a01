// The one key-down handler on the window.
import type { App } from "../app.svelte";
import { runShortcut, openTour } from "./actions";
import { shortcutOf } from "../keys";
import { closeSheet } from "../navigation";
import { answerConflict, conflictPiece } from "../conflict/conflict.svelte";

export function onKeyDown(app: App, event: KeyboardEvent): void {
  const { session, view } = app;
  const conflict = app.of(conflictPiece);
  if (event.key === "Escape") {
    if (conflict.open) {
      // Back to the sheet, with what was typed.
      event.preventDefault();
      answerConflict(app, "");
    } else if (view.sheet) {
      event.preventDefault();
      closeSheet(app);
    } else if (!app.features.escape()) {
      view.newGoal = false;
    }
    return;
  }
  if (event.key === "F1") {
    if (!view.sheet && !session.busy) {
      event.preventDefault();
      openTour(app);
    }
    return;
  }
  if (!event.ctrlKey || view.sheet || session.busy) return;
  const { matched, action } = shortcutOf(event, session.journalOpen);
  if (!matched) return;
  event.preventDefault();
  if (action) runShortcut(app, action);
}
