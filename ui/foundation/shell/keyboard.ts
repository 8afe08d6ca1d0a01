// The one key-down handler on the window.
import { runShortcut, openTour } from "./actions";
import { shortcutOf } from "../keys";
import { escape } from "../features";
import { closeSheet } from "../navigation";
import { session } from "../session.svelte";
import { view } from "../view.svelte";
import { answerConflict, conflict } from "../conflict/conflict.svelte";

export function onKeyDown(event: KeyboardEvent): void {
  if (event.key === "Escape") {
    if (conflict.open) {
      // Back to the sheet, with what was typed.
      event.preventDefault();
      answerConflict("");
    } else if (view.sheet) {
      event.preventDefault();
      closeSheet();
    } else if (!escape()) {
      view.newGoal = false;
    }
    return;
  }
  if (event.key === "F1") {
    if (!view.sheet && !session.busy) {
      event.preventDefault();
      openTour();
    }
    return;
  }
  if (!event.ctrlKey || view.sheet || session.busy) return;
  const { matched, action } = shortcutOf(event, session.journalOpen);
  if (!matched) return;
  event.preventDefault();
  if (action) runShortcut(action);
}
