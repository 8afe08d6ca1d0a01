// The page's half of the bridge, run at the start of the app's own document, before any page
// script. Every message carries the key, which lives only in this closure; Reflect.apply and the
// handler's postMessage are taken before any page script runs, so a page that replaces
// Function.prototype.call never sees the key.
import { fetchHeld, isHeld, type Get, type Progress } from "./transport";

interface Handler {
  postMessage(message: unknown): Promise<unknown>;
}

/** What the page half needs of the window, so that tests hand it a fake one. */
export interface BridgeWindow {
  webkit?: { messageHandlers: { ipc: Handler } };
  desktopHost?: boolean;
  fetch: Get;
}

/** What the page posts: a command, its arguments, and who hears a large answer's progress. */
interface Message {
  cmd?: unknown;
  args?: unknown;
  onProgress?: Progress;
}

/**
 * Marks the page as inside the desktop host and wraps the message handler, so that a call resolves
 * with the JSON text either way, or with the value itself for a listing in the split form.
 */
export function install(target: BridgeWindow, key: string): void {
  target.desktopHost = true;
  // On the prototype: the handler's own object may be collected and made anew between calls.
  const handler = Object.getPrototypeOf(target.webkit!.messageHandlers.ipc) as Handler;
  const post = handler.postMessage;
  const apply = Reflect.apply;
  const get = target.fetch.bind(target);
  const fetched = async (address: string, progress: Progress | undefined) => {
    try {
      return await fetchHeld(address, get, progress);
    } catch (error) {
      throw new Error("the host's answer did not arrive: " + (error as Error).message, { cause: error });
    }
  };
  handler.postMessage = function (this: Handler, message: Message) {
    const progress = typeof message?.onProgress === "function" ? message.onProgress : undefined;
    return (apply(post, this, [{ cmd: message?.cmd, args: message?.args, key }]) as Promise<unknown>).then((reply) =>
      isHeld(reply) ? fetched(reply, progress) : reply,
    );
  };
}
