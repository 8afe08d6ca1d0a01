// The evening row under a day that has begun: its label and whether it is the banner.
import type { App } from "../../foundation/app.svelte";
import type { EntryRecord } from "../../foundation/entries";
import { isDone } from "../../foundation/fields";

export interface EveningFooter {
  label: string;
  /** drawn as the highlighted box: every priority is done and tips are on */
  banner: boolean;
}

/** None for a day ahead, whose evening cannot be opened yet. */
export function eveningFooter(
  app: App,
  day: string,
  today: string,
  priorities: readonly EntryRecord[],
  tips: boolean,
): EveningFooter | null {
  const { translate } = app;
  if (day > today) return null;
  const complete = priorities.length > 0 && priorities.every(isDone);
  return { label: complete ? translate("Главное сделано") : translate("Вечер"), banner: complete && tips };
}
