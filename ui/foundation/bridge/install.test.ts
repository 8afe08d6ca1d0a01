import { describe, expect, it } from "vitest";
import { install, type BridgeWindow } from "./install";

/** A window whose handler answers each message with `reply` and records what reached it. */
function fakeWindow(
  reply: (message: unknown) => Promise<unknown>,
  fetch: BridgeWindow["fetch"] = () => Promise.reject(),
) {
  const sent: unknown[] = [];
  const prototype = {
    postMessage(message: unknown) {
      sent.push(message);
      return reply(message);
    },
  };
  const target: BridgeWindow = { webkit: { messageHandlers: { ipc: Object.create(prototype) } }, fetch };
  install(target, "K");
  return { target, sent, post: (message: unknown) => target.webkit!.messageHandlers.ipc.postMessage(message) };
}

describe("the page half of the bridge", () => {
  it("marks the page and sends the command, its arguments and the key alone", async () => {
    const progress = () => {};
    const page = fakeWindow(() => Promise.resolve("[1]"));
    expect(page.target.desktopHost).toBe(true);
    expect(await page.post({ cmd: "load", args: { token: "t" }, onProgress: progress, key: "page's own" })).toBe("[1]");
    expect(page.sent).toEqual([{ cmd: "load", args: { token: "t" }, key: "K" }]);
  });

  it("fetches an answer held at an ipc: address, and says so when it does not arrive", async () => {
    const held = fakeWindow(
      () => Promise.resolve("ipc://answer/a/3"),
      async () => new Response("[7]", { headers: { "Content-Type": "application/json" } }),
    );
    expect(await held.post({ cmd: "load", args: {} })).toBe("[7]");
    const lost = fakeWindow(
      () => Promise.resolve("ipc://answer/a/3"),
      () => Promise.reject(new TypeError("Load failed")),
    );
    await expect(lost.post({ cmd: "load", args: {} })).rejects.toThrow("the host's answer did not arrive: Load failed");
  });

  it("passes the host's errors and plain values through", async () => {
    const refused = fakeWindow(() => Promise.reject(new Error("closed")));
    await expect(refused.post({ cmd: "load", args: {} })).rejects.toThrow("closed");
    expect(await fakeWindow(() => Promise.resolve(null)).post({ cmd: "x" })).toBeNull();
  });
});
