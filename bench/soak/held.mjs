// What the page holds of the journal, as the host told it: every answer of the opening, the
// listing (in full, or as runs of the listing it names and the files read afresh), the refresh
// of changed paths and the writes, kept path by path with its hash, and when the page last
// heard from the host, so that a check waits for the page to settle.
import { poll } from "../window/wait.mjs";

const install = `
if (window.__soak) return;
const soak = (window.__soak = { files: {}, token: null, listing: null, inFlight: 0, last: Date.now(), error: null });
// The files of a listing in its order, which the runs of a later difference index.
const list = (id, files) => (soak.listing = { id, files: files.map(({ path, hash }) => ({ path, hash })) });
const listed = (since, result) => {
  if (Array.isArray(result)) return (soak.listing = null), result;
  const base = soak.listing?.id === since ? soak.listing.files : [];
  const files = result.entries.flatMap((entry) =>
    Array.isArray(entry) ? base.slice(entry[0], entry[0] + entry[1]) : [entry],
  );
  return list(result.listing, files).files;
};
const take = (cmd, args, result) => {
  if (cmd === "choose") {
    if (!result && args?.mode !== "close") return;
    soak.files = {};
    soak.token = result?.token ?? null;
    list(result?.listing ?? null, result?.files ?? []);
    for (const file of result?.files ?? []) soak.files[file.path] = file.hash;
    return;
  }
  if (!["load", "changed", "write"].includes(cmd) || args?.token !== soak.token) return;
  if (cmd === "load") soak.files = {};
  if (cmd === "changed") for (const path of args.paths) delete soak.files[path];
  for (const file of cmd === "load" ? listed(args.since, result) : result) soak.files[file.path] = file.hash;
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
      // The page's own call goes on whatever this record makes of its answer.
      try {
        take(message.cmd, message.args, typeof value === "string" ? JSON.parse(value) : value);
      } catch (error) {
        soak.error ??= \`\${message.cmd}: \${error}\`;
      }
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

/** {files: {path: hash} of every entry the page was last told about, error: the first answer not understood}. */
export const heldFiles = (session) =>
  session.execute("return { files: window.__soak.files, error: window.__soak.error }");
