import type { App } from "../app.svelte";
import { closeSheet } from "../navigation";

/** "Проверить обновления…": not from the sample journal, whose session is not the real one. */
export function checkForUpdates(app: App): void {
  const { session } = app;
  if (session.sample) return;
  closeSheet(app);
  // The update component declares the check; foundation knows only that one may exist.
  app.features.checkForUpdates();
}
