import { checkForUpdates as runUpdateCheck } from "../features";
import { closeSheet } from "../navigation";
import { session } from "../session.svelte";

/** "Проверить обновления…": not from the sample journal, whose session is not the real one. */
export function checkForUpdates(): void {
  if (session.sample) return;
  closeSheet();
  // The update component declares the check; foundation knows only that one may exist.
  runUpdateCheck();
}
