// Signed self-update: the checks, the pending update and its sheet.
import type { Feature } from "../foundation/features";
import UpdateSheet from "./UpdateSheet.svelte";
import { checkForUpdate, startChecks } from "./updates.svelte";

export const updates: Feature = {
  sheets: { update: UpdateSheet },
  checkForUpdates: (app) => void checkForUpdate(app, true),
  started: startChecks,
};
