import { show } from "../host";
import { reportError } from "../report";
import { session } from "../session.svelte";
import { translate } from "../translate";

/** Shows the journal folder in the file manager. */
export async function showJournalFolder(): Promise<void> {
  try {
    await show(session.token, false);
  } catch (error) {
    reportError(error);
  }
}

const reasons: Readonly<Record<string, string>> = {
  name: "недопустимое имя",
  utf8: "не UTF-8",
  access: "нет доступа",
  size: "больше 64 МБ",
  format: "не запись Lumeth Day",
};

/** Why a file was skipped, in the interface language; a system's text as the system put it. */
export function skipReason(code: string): string {
  return Object.hasOwn(reasons, code) ? translate(reasons[code]) : code;
}
