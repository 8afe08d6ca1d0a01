import { hostErrorMessage } from "./hostErrors";
import type { Message } from "./message";
import { notify, view } from "./view.svelte";

/** Shows an error inside the open sheet, or as the notice when no sheet is open. */
export function showError(message: Message): void {
  view.error = message;
  if (view.sheet) return;
  view.undo = [];
  notify(message);
}

/** A failure from the host or a throw, in the words hostErrorMessage gives it. */
export function reportError(error: unknown): void {
  showError(hostErrorMessage(error));
}
