// The evening row under a day that has begun: its label and whether it is the banner.
import type { EntryRecord } from "../../foundation/entries";
import { isDone } from "../../foundation/fields";
import { translate } from "../../foundation/translate";

export interface EveningFooter {
  label: string;
  /** drawn as the highlighted box: every priority is done and tips are on */
  banner: boolean;
}

/** None for a day ahead, whose evening cannot be opened yet. */
export function eveningFooter(
  day: string,
  today: string,
  priorities: readonly EntryRecord[],
  tips: boolean,
): EveningFooter | null {
  if (day > today) return null;
  const complete = priorities.length > 0 && priorities.every(isDone);
  return { label: complete ? translate("Главное сделано") : translate("Вечер"), banner: complete && tips };
}
