// Timing inside the program's page. Every time is read from the page's clock as milliseconds
// since the epoch (performance.timeOrigin + performance.now()), so it compares with Date.now()
// in this process, and every end point is a painted frame: the timeout queued from an
// animation frame's callback runs once that frame has been drawn.
import { poll, within } from "./wait.mjs";

// Stamps every bridge call and its reply, and keeps the journal's token from the opening's
// answer, which may be a JSON text as large as the journal: it is searched from its end, and
// copied out, since a part cut from a string keeps the whole string alive.
const install = `
if (window.__bench) return;
const clock = () => performance.timeOrigin + performance.now();
const bench = (window.__bench = { clock, calls: [], token: null, run: null });
const tokenOf = (value) => {
  if (typeof value !== "string") return value?.token ?? null;
  const found = /"token"\\s*:\\s*"([^"]*)"/.exec(value.slice(value.lastIndexOf('"token"')))?.[1];
  return found === undefined ? null : found.split("").join("");
};
// On the prototype: the handler's own object may be collected and made anew between calls.
const handler = Object.getPrototypeOf(window.webkit.messageHandlers.ipc);
const post = handler.postMessage;
handler.postMessage = function (message) {
  const call = { cmd: message?.cmd, sent: clock(), replied: null };
  bench.calls.push(call);
  return post.call(this, message).then(
    (value) => {
      call.replied = clock();
      if (call.cmd === "choose") bench.token = tokenOf(value) ?? bench.token;
      return value;
    },
    (error) => {
      call.replied = clock();
      throw error;
    },
  );
};

// Waits for the condition, then for the DOM to stay still for quietMs; the end is the frame
// drawn after the later of the two. The start is the first click or key-down event, or is
// set by whoever triggers the action. Every animation frame is a tick: the longest time between
// two ticks from the start to the painted end is the longest the window drew nothing.
bench.arm = (kind, test, quietMs, timeout) => {
  bench.run?.stop();
  const run = (bench.run = { start: null, painted: null, mutations: 0, gap: 0, done: false, late: false, waiting: [] });
  let ticked = null;
  const stamp = () => (run.start ??= clock());
  if (kind !== "manual") addEventListener(kind, stamp, { capture: true });
  let changed = false;
  let met = false;
  let drawnAt = Infinity;
  const observer = new MutationObserver((records) => {
    run.mutations += records.length;
    changed = true;
  });
  observer.observe(document.documentElement, { subtree: true, childList: true, attributes: true, characterData: true });
  const limit = setTimeout(() => {
    run.late = true;
    run.stop();
  }, timeout);
  run.stop = () => {
    if (run.done) return;
    run.done = true;
    observer.disconnect();
    clearTimeout(limit);
    removeEventListener(kind, stamp, { capture: true });
    for (const answer of run.waiting) answer();
  };
  const frame = () => {
    if (run.done) return;
    const now = clock();
    if (run.start !== null && run.painted === null) run.gap = Math.max(run.gap, now - Math.max(ticked ?? now, run.start));
    ticked = now;
    const fresh = changed;
    changed = false;
    if (test()) {
      if (!met || fresh) {
        met = true;
        drawnAt = Infinity;
        setTimeout(() => (run.painted = drawnAt = clock()), 0);
      } else if (clock() - drawnAt >= quietMs) {
        return run.stop();
      }
    }
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
};
`;

// How long the DOM must stay still before a measurement ends, unless the caller asks for longer.
const quietMs = 150;

// One waiting call per measurement instead of polling, so that the benchmark's own traffic
// through the automation stays out of the page's way while it is timed.
const settled = `
const done = arguments[arguments.length - 1];
const run = window.__bench.run;
const answer = () =>
  done({ start: run.start, painted: run.painted, mutations: run.mutations, gap: run.gap, late: run.late });
if (run.done) answer();
else run.waiting.push(answer);`;

/** Prepares the page once per program run; the bridge must be wrapped before the opening. */
export async function prepare(session) {
  await session.call("POST", "/timeouts", { script: 3600000 });
  await session.execute(install);
}

/**
 * Arms a measurement for `condition` (page JavaScript), runs `trigger`, and resolves with
 * {start, painted, mutations} once the page has settled.
 */
export async function measure(session, what, { kind, condition, trigger, timeout = 20000, quiet = quietMs }) {
  // Inlined into the script: the page's security policy forbids building functions from text.
  const arm = `window.__bench.arm(arguments[0], () => (${condition}), arguments[1], arguments[2])`;
  await session.execute(arm, kind, quiet, timeout);
  await trigger();
  const run = await within(what, session.executeAsync(settled), timeout + 10000);
  if (run.late) throw new Error(`${what}: the page did not settle within ${timeout} ms`);
  if (run.start === null) throw new Error(`${what}: the triggering event never reached the page`);
  return run;
}

/** Sets the start of a manual measurement to a time of this process, or to now in the page. */
export function startAt(session, epochMs) {
  return session.execute("window.__bench.run.start = arguments[0] ?? window.__bench.clock()", epochMs ?? null);
}

/** The bridge calls made since `since` (page clock), with their send and reply times. */
export function callsSince(session, since) {
  return session.execute("return window.__bench.calls.filter((c) => c.sent >= arguments[0])", since);
}

/**
 * JSON.parse in the page of the listing the host's `load` answers with, fetched outside the
 * timing and written out again by JSON.stringify, which keeps every letter as it is: the floor
 * is the shortest JSON text of the listing, whatever escapes the host's own text uses.
 * {ms, chars, files}.
 */
export async function parseFloor(session) {
  const parsed = await session.executeAsync(`
    const done = arguments[arguments.length - 1];
    window.webkit.messageHandlers.ipc
      .postMessage({ cmd: "load", args: { token: window.__bench.token, paths: [] } })
      .then((value) => {
        const text = JSON.stringify(typeof value === "string" ? JSON.parse(value) : value);
        const start = performance.now();
        const files = JSON.parse(text).length;
        done({ ms: performance.now() - start, chars: text.length, files });
      }, (error) => done({ error: String(error?.message ?? error) }));`);
  if (parsed.error) throw new Error(`the host's load for the parse floor: ${parsed.error}`);
  return parsed;
}

/** Navigation start and the first contentful paint of the page `execute` runs in, on the epoch clock. */
export function firstPaint(execute, timeout = 20000) {
  return poll(
    "the first contentful paint",
    () =>
      execute(`const paint = performance.getEntriesByName("first-contentful-paint")[0];
        return paint ? { navigation: performance.timeOrigin, paint: performance.timeOrigin + paint.startTime } : null;`),
    timeout,
  );
}
