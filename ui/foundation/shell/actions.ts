// Shell actions shared by the sidebar, the header, the "more" sheet and the keyboard.
import type { App } from "../app.svelte";
import { openJournal } from "../open";
import { refreshJournal } from "../refresh";
import { hideSheet, notify, openSheet } from "../view.svelte";
import { navigate } from "../navigation";
import { setPref } from "../prefs.svelte";
import { resized, type Shortcut } from "../keys";

export function openTour(app: App): void {
  openSheet(app, "tour");
}

export function openSearch(app: App): void {
  const { view } = app;
  view.search = "";
  openSheet(app, "search");
}

/**
 * The evening reflection is for today or a day already past; it works on a copy of the day. A
 * day ahead gets the notice instead, and the sheet it was asked from goes, since a notice waits
 * while a sheet is open.
 */
export function openEvening(app: App): void {
  const { session, view } = app;
  if (view.day > view.today) {
    hideSheet(app);
    notify(app, { source: "Этот день ещё впереди." });
  } else openSheet(app, "evening", { ...session.dayEntry });
}

export function runShortcut(app: App, action: Shortcut): void {
  const { view, prefs } = app;
  switch (action) {
    case "settings":
      return openSheet(app, "settings");
    case "open":
      return void openJournal(app, "open");
    case "bigger":
    case "smaller":
    case "normal":
      return setPref(app, "size", resized(Number(prefs.size), action));
    case "quick":
      return openSheet(app, "quick");
    case "search":
      return openSearch(app);
    case "refresh":
      // Asked for in so many words: every file read again, whatever the watcher heard.
      return void refreshJournal(app, [], true);
    case "keys":
      return openSheet(app, "keys");
    case "evening":
      // A day ahead has no evening yet; the shortcut passes over it without a word.
      if (view.day <= view.today) openEvening(app);
      return;
    default:
      return navigate(app, action);
  }
}
