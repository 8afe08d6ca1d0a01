// The landscape button at the top of the day: its two lines, and what pressing it does.
import type { App } from "../../foundation/app.svelte";
import type { EntryRecord } from "../../foundation/entries";
import { isClosed } from "../../foundation/fields";
import type { DaySection } from "./section";

export interface Landscape {
  /** the evening picture of a closed day */
  dusk: boolean;
  small: string;
  large: string;
}

export function landscapeOf(app: App, dayEntry: EntryRecord): Landscape {
  const { translate } = app;
  if (isClosed(dayEntry)) {
    return { dusk: true, small: translate("Вечер"), large: dayEntry.review || translate("День завершён") };
  }
  return {
    dusk: false,
    small: translate("Намерение дня"),
    large: dayEntry.$body || translate("На что оставить время?"),
  };
}

/**
 * While the morning form is shown the intention is typed there, so the press leads to its
 * field; opening the editor instead would show the saved intention beside a different typed one.
 */
export function landscapePress(section: DaySection): "intent" | "editor" {
  return section === "morning" ? "intent" : "editor";
}
