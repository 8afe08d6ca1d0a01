import { errorText } from "./host";
import type { Message } from "./message";
import { notify, view } from "./view.svelte";

const conflictMessage = "Файл изменён или перемещён вне Lumeth Day. Оригинал не перезаписан.";

/** Shows an error inside the open sheet, or as the notice when no sheet is open. */
export function showError(message: Message): void {
  view.error = message;
  if (view.sheet) return;
  view.undo = [];
  notify(message);
}

/** A failure from the host or a throw: a write conflict reads as our own message, anything else as it came. */
export function reportError(error: unknown): void {
  const text = errorText(error);
  showError(text.startsWith("conflict") ? { source: conflictMessage } : { text });
}
