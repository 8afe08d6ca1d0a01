import { errorText } from "./host";
import { translate } from "./translate";
import { notify, view } from "./view.svelte";

const conflictMessage = "Файл изменён или перемещён вне Lumeth Day. Оригинал не перезаписан.";

/** Shows an error inside the open sheet, or as the notice when no sheet is open. */
export function reportError(error: unknown): void {
  const text = errorText(error);
  view.error = text.startsWith("conflict") ? translate(conflictMessage) : text;
  if (view.sheet) return;
  view.undo = [];
  notify(view.error);
}
