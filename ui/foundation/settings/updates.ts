import { closeSheet } from "../navigation";
import { session } from "../session.svelte";

type Check = () => void;

// The manual update check belongs to the update component, which hands it in here.
let manualCheck: Check = () => {};

export function setManualUpdateCheck(check: Check): void {
  manualCheck = check;
}

/** "Проверить обновления…": not from the sample journal, whose session is not the real one. */
export function checkForUpdates(): void {
  if (session.sample) return;
  closeSheet();
  manualCheck();
}
