import type { App } from "../app.svelte";
import { show } from "../host";
import { reportError } from "../report";

/** Shows the journal folder in the file manager. */
export async function showJournalFolder(app: App): Promise<void> {
  const { session } = app;
  try {
    await show(session.token, false);
  } catch (error) {
    reportError(app, error);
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
export function skipReason(app: App, code: string): string {
  const { translate } = app;
  return Object.hasOwn(reasons, code) ? translate(reasons[code]) : code;
}
