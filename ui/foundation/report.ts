import type { App } from "./app.svelte";
import { hostErrorMessage } from "./hostErrors";
import type { Message } from "./message";
import { notify } from "./view.svelte";

/** Shows an error inside the open sheet, or as the notice when no sheet is open. */
export function showError(app: App, message: Message): void {
  const { view } = app;
  view.error = message;
  if (view.sheet) return;
  view.undo = [];
  notify(app, message);
}

/** A failure from the host or a throw, in the words hostErrorMessage gives it. */
export function reportError(app: App, error: unknown): void {
  showError(app, hostErrorMessage(error));
}
