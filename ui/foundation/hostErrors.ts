// What the user reads when the host refuses a command. Kept apart from the view so that every
// place that shows such an error, inside a sheet, as the notice or elsewhere, reads it alike.
import { errorText } from "./host";
import type { Message } from "./message";

const conflictMessage = "Файл изменён или перемещён вне Lumeth Day. Оригинал не перезаписан.";

/** A write conflict reads as our own message; anything else as the host, or the throw, put it. */
export function hostErrorMessage(error: unknown): Message {
  const text = errorText(error);
  return text.startsWith("conflict") ? { source: conflictMessage } : { text };
}
