// The pending update, the checks that find it and its installation.
import { checkUpdate, downloadAndInstall, inDesktopHost, restartProgram, type FoundUpdate } from "../foundation/host";
import { prefs } from "../foundation/prefs.svelte";
import { reportError } from "../foundation/report";
import { session } from "../foundation/session.svelte";
import { notify, openSheet, view } from "../foundation/view.svelte";

export const checkTimeoutMs = 12_000;
export const checkEveryMs = 21_600_000;

export const updates = $state({ pending: null as FoundUpdate | null, installing: false });

/** Asks the host for a newer release. Only a manual check speaks when it finds none or fails. */
export async function checkForUpdate(manual: boolean): Promise<void> {
  if (!inDesktopHost() || session.sample) return;
  let found: FoundUpdate | null;
  try {
    found = await checkUpdate(checkTimeoutMs);
  } catch {
    if (manual) notify({ source: "Сервис обновлений пока недоступен" });
    return;
  }
  if (!found) {
    if (manual) notify({ source: "Установлена последняя версия" });
    return;
  }
  // What the open sheet shows is what its button installs.
  if (view.sheet === "update" || updates.installing) return;
  updates.pending = found;
  // A check that was under way when the sample journal was entered keeps its answer for later.
  if (!view.sheet && !session.busy && !session.sample) openSheet("update");
}

/** Installs the pending update and restarts into it; a failure stays in the sheet. */
export async function installUpdate(): Promise<void> {
  const pending = updates.pending;
  if (!pending || session.busy) return;
  session.busy = true;
  updates.installing = true;
  try {
    await downloadAndInstall(pending.rid, "update-progress");
    await restartProgram();
  } catch (error) {
    reportError(error);
  } finally {
    updates.installing = false;
    session.busy = false;
  }
}

/** The check once at start and the six-hourly one, each only while `updates` is on. */
export function startChecks(): () => void {
  if (prefs.updates) void checkForUpdate(false);
  const timer = setInterval(() => {
    if (prefs.updates) void checkForUpdate(false);
  }, checkEveryMs);
  return () => clearInterval(timer);
}
