// The only door to the native host: one typed function per command, the event subscription and
// the marker of the desktop host. A test puts a fake host in the web view's place with setHost.
import type { File } from "./entries";
import type { Lang } from "./language";
import { unsendable } from "./sendable";
import type { Progress } from "./bridge/transport";

export type { Progress };

declare global {
  interface Window {
    webkit?: { messageHandlers: { ipc: { postMessage(message: unknown): Promise<unknown> } } };
    desktopHost?: boolean;
    /** Set by the host before the page runs: where this program's updates come from. */
    desktopUpdates?: string;
  }
}

/**
 * "server": the program checks for and installs its own updates; "package": the system's
 * package manager updates it; "off": this build has no update server.
 */
export type UpdateSource = "server" | "package" | "off";

export interface Host {
  /**
   * Resolves with the command's result; rejects with the host's error string. The desktop host
   * answers with the result's JSON text (no result is itself a string), parsed here.
   */
  invoke(cmd: string, args: Record<string, unknown>, progress?: Progress): Promise<unknown>;
  /** Calls the handler with each event's payload; returns the function that stops it. */
  listen(name: string, handler: (payload: unknown) => void): () => void;
  inDesktopHost(): boolean;
  /** Where updates come from; a host without it has no updates of its own ("off"). */
  updateSource?(): UpdateSource;
}

/** "back" opens again the journal that was open before the last opening. */
export type OpenMode = "open" | "new" | "resume" | "close" | "back";

/** A file the host could not take as an entry, in its place in a listing: its path and why. */
export interface Skipped {
  path: string;
  /** "name", "utf8", "access", "size" or the system's text */
  skip: string;
}

/** One file of a listing: read, or skipped. */
export type Listing = File | Skipped;

/** The host's answer to a successful opening. */
export interface Opening {
  files: Listing[];
  /** the id of the listing `files` is, for the next reload's difference */
  listing: number;
  path: string;
  token: string;
}

/** A run of an earlier listing's files, unchanged since, in their order: the first one's index and how many. */
export type Run = [first: number, count: number];

/** Every entry file, as the difference from an earlier listing: its runs, and the files read afresh. */
export interface Difference {
  listing: number;
  entries: (Listing | Run)[];
}

/** The text of anything thrown or rejected. */
export function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

const webViewHost: Host = {
  invoke(cmd, args, progress) {
    return new Promise((resolve, reject) => {
      try {
        // The page half of the bridge (./bridge) keeps onProgress for itself.
        window
          .webkit!.messageHandlers.ipc.postMessage(progress ? { cmd, args, onProgress: progress } : { cmd, args })
          .then(
            (result) => {
              try {
                resolve(typeof result === "string" ? JSON.parse(result) : result);
              } catch (error) {
                reject(errorText(error));
              }
            },
            (error) => reject(errorText(error)),
          );
      } catch (error) {
        reject(errorText(error));
      }
    });
  },
  listen(name, handler) {
    const type = "host:" + name;
    const deliver = (event: Event) => handler((event as CustomEvent).detail);
    window.addEventListener(type, deliver);
    return () => window.removeEventListener(type, deliver);
  },
  inDesktopHost() {
    return typeof window !== "undefined" && window.desktopHost === true;
  },
  updateSource() {
    const source = typeof window === "undefined" ? undefined : window.desktopUpdates;
    return source === "server" || source === "package" ? source : "off";
  },
};

let host: Host = webViewHost;

export function setHost(replacement: Host): void {
  host = replacement;
}

/** Arguments the bridge cannot carry are refused at once, in the words of the host's own argument errors. */
function invoke<T>(cmd: string, args: Record<string, unknown>, progress?: Progress): Promise<T> {
  const problem = unsendable(args);
  if (problem) return Promise.reject(`invalid args for command \`${cmd}\`: ${problem} cannot be sent`);
  return host.invoke(cmd, args, progress) as Promise<T>;
}

/**
 * Opens, creates or resumes a journal (null when cancelled or nothing to resume), or closes it (null).
 * `progress` hears how much of a large opening's listing has arrived.
 */
export function choose(mode: OpenMode, progress?: Progress): Promise<Opening | null> {
  return invoke("choose", { mode }, progress);
}

/**
 * Every entry file of the journal, as the difference from the listing `since` of this opening
 * (0 or any listing the host no longer describes: every file read afresh).
 */
export function load(token: string, since: number, progress?: Progress): Promise<Difference> {
  // "paths" goes empty; the host ignores it.
  return invoke("load", { token, paths: [], since }, progress);
}

/** The files at these paths that exist, in the order asked; one that cannot be read is its skip. */
export function changed(token: string, paths: readonly string[]): Promise<Listing[]> {
  return invoke("changed", { token, paths: [...paths] });
}

/** Stores the batch unless a file changed on disk since it was read; answers the stored files. */
export function write(token: string, files: readonly File[]): Promise<File[]> {
  return invoke("write", { token, files });
}

/** The earlier versions of the entry with this uid, newest first; each one's path is its version file's name. */
export function history(token: string, id: string): Promise<Listing[]> {
  return invoke("history", { token, id });
}

/** Keeps `text` as an earlier version of the entry at `path`, which stays as it is on disk. */
export function keep(token: string, path: string, text: string): Promise<null> {
  return invoke("keep", { token, path, text });
}

/**
 * Keeps the text of a sync tool's conflict copy `copy` as an earlier version of the entry at
 * `path`; with `remove`, then removes the copy, which tells the sync tool the conflict is settled.
 */
export function settle(token: string, path: string, copy: string, remove: boolean): Promise<null> {
  return invoke("settle", { token, path, copy, remove });
}

/**
 * Lets the user choose a file: with `note`, a Markdown file to import, answered as its name and
 * text; otherwise any file, copied into the attachments, answered as its name and stored name.
 * Null when cancelled.
 */
export function pick(token: string, note: boolean): Promise<[string, string] | null> {
  return invoke("pick", { token, note });
}

/** Shows the journal folder, or its attachments folder, in the file manager. */
export function show(token: string, attachments: boolean): Promise<null> {
  return invoke("show", { token, attachments });
}

/** The text a later start of the program handed over for the Inbox (`--capture`), once; null when none. */
export function takeCapture(): Promise<{ text: string } | null> {
  return invoke("capture", {});
}

/** Opens one of the host's fixed addresses in the browser. */
export function link(index: number): Promise<null> {
  return invoke("link", { index });
}

/** Checks spelling in the fields in the interface language and in English, or checks none. */
export function spell(lang: Lang, on: boolean): Promise<null> {
  return invoke("spell", { lang, on });
}

/** What a check found: the handle the host installs it by and what the user is shown. */
export interface FoundUpdate {
  rid: number;
  version: string;
  body: string;
}

/** The newest release when it is newer than this program, else null. */
export function checkUpdate(timeout: number): Promise<FoundUpdate | null> {
  return invoke("plugin:updater|check", { timeout });
}

/**
 * Downloads, verifies and installs a found update; progress goes out as events named `onEvent`:
 * `Started`, `Progress` (bytes received and announced, 0 when unknown), `Downloaded` (verifying
 * and replacing follow), `Finished`.
 */
export function downloadAndInstall(rid: number, onEvent: string): Promise<null> {
  return invoke("plugin:updater|download_and_install", { rid, onEvent });
}

/** Stops the download of the update with this handle; answers whether one was under way. */
export function cancelDownload(rid: number): Promise<boolean> {
  return invoke("cancel", { rid });
}

/** Starts the installed program in this one's place; answers only if it cannot. */
export function restartProgram(): Promise<null> {
  return invoke("plugin:process|restart", {});
}

export function listen(name: string, handler: (payload: unknown) => void): () => void {
  return host.listen(name, handler);
}

export function inDesktopHost(): boolean {
  return host.inDesktopHost();
}

export function updateSource(): UpdateSource {
  return host.updateSource?.() ?? "off";
}
