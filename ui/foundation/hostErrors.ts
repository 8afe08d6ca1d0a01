// What the user reads when the host refuses a command. Kept apart from the view so that every
// place that shows such an error, inside a sheet, as the notice or elsewhere, reads it alike.
import { errorText } from "./host";
import type { Message } from "./message";

const conflictMessage = "Файл изменён или перемещён вне Lumeth Day. Оригинал не перезаписан.";

const tooSlowMessage = "Загрузка обновления прервана: слишком медленно";

/** A write conflict and a download past its deadline read as our own messages; anything else as the host, or the throw, put it. */
export function hostErrorMessage(error: unknown): Message {
  const text = errorText(error);
  if (text.startsWith("conflict")) return { source: conflictMessage };
  if (text === "the update download was too slow") return { source: tooSlowMessage };
  return { text };
}
