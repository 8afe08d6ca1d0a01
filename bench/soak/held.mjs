// What the page holds of the journal, as the host told it: every answer of the opening, the
// listing, the refresh of changed paths and the writes, kept path by path with its hash, and
// when the page last heard from the host, so that a check waits for the page to settle.
import { poll } from "../window/wait.mjs";

const install = `
if (window.__soak) return;
const soak = (window.__soak = { files: {}, token: null, inFlight: 0, last: Date.now() });
const take = (cmd, args, result) => {
  if (cmd === "choose") {
    if (!result && args?.mode !== "close") return;
    soak.files = {};
    soak.token = result?.token ?? null;
    for (const file of result?.files ?? []) soak.files[file.path] = file.hash;
    return;
  }
  if (!["load", "changed", "write"].includes(cmd) || args?.token !== soak.token) return;
  if (cmd === "load") soak.files = {};
  if (cmd === "changed") for (const path of args.paths) delete soak.files[path];
  for (const file of result) soak.files[file.path] = file.hash;
};
// On the prototype: the handler's own object may be made anew between calls.
const handler = Object.getPrototypeOf(window.webkit.messageHandlers.ipc);
const post = handler.postMessage;
handler.postMessage = function (message) {
  soak.inFlight++;
  soak.last = Date.now();
  const settle = () => {
    soak.inFlight--;
    soak.last = Date.now();
  };
  return post.call(this, message).then(
    (value) => {
      settle();
      take(message.cmd, message.args, typeof value === "string" ? JSON.parse(value) : value);
      return value;
    },
    (error) => {
      settle();
      throw error;
    },
  );
};
addEventListener("host:journal-change", () => (soak.last = Date.now()));`;

/** Wraps the bridge; must run before the journal is opened. */
export const recordHeld = (session) => session.execute(install);

/**
 * Waits until no call is under way and nothing has come from the host for `quietMs` since the
 * later of its last word and `since` (this machine's clock, as the page's): longer than the
 * page's debounce of change events plus the refresh it starts.
 */
export function settled(session, quietMs, since = 0) {
  return poll(
    "the page to settle",
    () =>
      session.execute(
        "const soak = window.__soak; return soak.inFlight === 0 && Date.now() - Math.max(soak.last, arguments[1]) >= arguments[0]",
        quietMs,
        since,
      ),
    30000,
    50,
  );
}

/** {path: hash} of every entry the page was last told about. */
export const heldFiles = (session) => session.execute("return window.__soak.files");
