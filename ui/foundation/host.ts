// The only door to the native host. Everything else reaches it through these three
// functions, so a test can put a fake host in its place with setHost.
import { unsendable } from "./sendable";

declare global {
  interface Window {
    webkit?: { messageHandlers: { ipc: { postMessage(message: unknown): Promise<unknown> } } };
    desktopHost?: boolean;
  }
}

export interface Host {
  /** Resolves with the command's result; rejects with the host's error string. */
  invoke(cmd: string, args: Record<string, unknown>): Promise<unknown>;
  /** Calls the handler with each event's payload; returns the function that stops it. */
  listen(name: string, handler: (payload: unknown) => void): () => void;
  inDesktopHost(): boolean;
}

/** The text of anything thrown or rejected. */
export function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

const webViewHost: Host = {
  invoke(cmd, args) {
    return new Promise((resolve, reject) => {
      try {
        window.webkit!.messageHandlers.ipc.postMessage({ cmd, args }).then(resolve, (error) => reject(errorText(error)));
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
};

let host: Host = webViewHost;

export function setHost(replacement: Host): void {
  host = replacement;
}

/** Arguments the bridge cannot carry are refused at once, in the words of the host's own argument errors. */
export function invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  const problem = unsendable(args);
  if (problem) return Promise.reject(`invalid args for command \`${cmd}\`: ${problem} cannot be sent`);
  return host.invoke(cmd, args) as Promise<T>;
}

export function listen(name: string, handler: (payload: unknown) => void): () => void {
  return host.listen(name, handler);
}

export function inDesktopHost(): boolean {
  return host.inDesktopHost();
}
