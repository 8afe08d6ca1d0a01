// The pending update, the checks that find it and its installation.
import type { App } from "../foundation/app.svelte";
import {
  cancelDownload,
  checkUpdate,
  downloadAndInstall,
  inDesktopHost,
  listen,
  restartProgram,
  updateSource,
  type FoundUpdate,
} from "../foundation/host";
import { reportError } from "../foundation/report";
import type { Lang } from "../foundation/language";
import type { Message } from "../foundation/message";
import type { Slice } from "../foundation/state.svelte";
import { notify, openSheet } from "../foundation/view.svelte";

const checkTimeoutMs = 12_000;
export const checkEveryMs = 21_600_000;

const progressChannel = "update-progress";

/** Bytes of the package received and announced (0 when the server names no length). */
export interface Progress {
  received: number;
  total: number;
}

/** `progress` is set from the start of an installation until it ends, either way. */
export const updatesPiece: Slice<{
  pending: FoundUpdate | null;
  installing: boolean;
  progress: Progress | null;
  /** The download being stopped on purpose ends in no error to show. */
  stopping: boolean;
}> = {
  initial: () => ({ pending: null, installing: false, progress: null, stopping: false }),
};

/** Asks the host for a newer release. Only a manual check speaks when it finds none or fails. */
export async function checkForUpdate(app: App, manual: boolean): Promise<void> {
  const updates = app.of(updatesPiece);
  const { session, view } = app;
  if (!inDesktopHost() || session.sample || updateSource() !== "server") return;
  let found: FoundUpdate | null;
  try {
    found = await checkUpdate(checkTimeoutMs);
  } catch {
    if (manual) notify(app, { source: "Сервис обновлений пока недоступен" });
    return;
  }
  if (!found) {
    if (manual) notify(app, { source: "Установлена последняя версия" });
    return;
  }
  // What the open sheet shows is what its button installs.
  if (view.sheet === "update" || updates.installing) return;
  updates.pending = found;
  // A check that was under way when the sample journal was entered keeps its answer for later.
  if (!view.sheet && !session.busy && !session.sample) openSheet(app, "update");
}

/**
 * Installs the pending update and restarts into it; a failure stays in the sheet. The download
 * leaves the program free to use and can be stopped; only verifying, replacing and restarting
 * hold it busy.
 */
export async function installUpdate(app: App): Promise<void> {
  const updates = app.of(updatesPiece);
  const { session, view } = app;
  const pending = updates.pending;
  if (!pending || updates.installing || session.busy) return;
  updates.installing = true;
  updates.progress = { received: 0, total: 0 };
  view.error = null;
  updates.stopping = false;
  const unlisten = listen(progressChannel, (payload) => {
    const event = payload as { event?: string; received?: number; total?: number };
    if (event.event === "Progress") updates.progress = { received: event.received ?? 0, total: event.total ?? 0 };
    if (event.event === "Downloaded") session.busy = true;
  });
  try {
    await downloadAndInstall(pending.rid, progressChannel);
    await restartProgram();
  } catch (error) {
    if (!updates.stopping) reportError(app, error);
  } finally {
    unlisten();
    updates.installing = false;
    updates.progress = null;
    session.busy = false;
  }
}

/** Stops the download under way, whose partial file the host removes; too late once it is installing. */
export function cancelUpdate(app: App): void {
  const updates = app.of(updatesPiece);
  const { session } = app;
  const pending = updates.pending;
  if (!pending || !updates.installing || session.busy) return;
  updates.stopping = true;
  cancelDownload(pending.rid).catch(() => {});
}

/** The progress as the sheet shows it: percent and megabytes, or megabytes alone without a length. */
export function progressText(progress: Progress, lang: Lang): Message {
  const megabytes = (bytes: number) =>
    (bytes / 1048576).toLocaleString(lang === "en" ? "en-US" : "ru-RU", {
      minimumFractionDigits: 1,
      maximumFractionDigits: 1,
    });
  const received = megabytes(progress.received);
  if (!progress.total) return { source: "{received} МБ", values: { received } };
  const percent = String(Math.min(100, Math.floor((progress.received * 100) / progress.total)));
  return {
    source: "{percent} % · {received} из {total} МБ",
    values: { percent, received, total: megabytes(progress.total) },
  };
}

/** The check once at start and the six-hourly one, each only while `updates` is on and the program updates itself. */
export function startChecks(app: App): () => void {
  const { prefs } = app;
  // A build the package manager updates, or one without an update server, never asks.
  if (updateSource() !== "server") return () => {};
  if (prefs.updates) void checkForUpdate(app, false);
  const timer = setInterval(() => {
    if (prefs.updates) void checkForUpdate(app, false);
  }, checkEveryMs);
  return () => clearInterval(timer);
}
