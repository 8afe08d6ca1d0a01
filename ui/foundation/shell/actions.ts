// Shell actions shared by the sidebar, the header, the "more" sheet and the keyboard.
import { openJournal } from "../open";
import { refreshJournal } from "../refresh";
import { hideSheet, notify, openSheet, view } from "../view.svelte";
import { session } from "../session.svelte";
import { navigate } from "../navigation";
import { prefs, setPref } from "../prefs.svelte";
import { resized, type Shortcut } from "../keys";

export function openTour(): void {
  openSheet("tour");
}

export function openSearch(): void {
  view.search = "";
  openSheet("search");
}

/**
 * The evening reflection is for today or a day already past; it works on a copy of the day. A
 * day ahead gets the notice instead, and the sheet it was asked from goes, since a notice waits
 * while a sheet is open.
 */
export function openEvening(): void {
  if (view.day > view.today) {
    hideSheet();
    notify({ source: "Этот день ещё впереди." });
  } else openSheet("evening", { ...session.dayEntry });
}

export function runShortcut(action: Shortcut): void {
  switch (action) {
    case "settings":
      return openSheet("settings");
    case "open":
      return void openJournal("open");
    case "bigger":
    case "smaller":
    case "normal":
      return setPref("size", resized(Number(prefs.size), action));
    case "quick":
      return openSheet("quick");
    case "search":
      return openSearch();
    case "refresh":
      return void refreshJournal();
    case "keys":
      return openSheet("keys");
    case "evening":
      // A day ahead has no evening yet; the shortcut passes over it without a word.
      if (view.day <= view.today) openEvening();
      return;
    default:
      return navigate(action);
  }
}
