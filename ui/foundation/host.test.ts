import { afterEach, describe, expect, it, vi } from "vitest";
import { inDesktopHost, invoke, listen } from "./host";

function fakeWindow(postMessage: (message: unknown) => Promise<unknown>, desktopHost?: unknown) {
  return Object.assign(new EventTarget(), { webkit: { messageHandlers: { ipc: { postMessage } } }, desktopHost });
}

describe("the web view host", () => {
  afterEach(() => vi.unstubAllGlobals());

  it("posts the command and resolves with its result", async () => {
    const postMessage = vi.fn(async () => ({ files: [] }));
    vi.stubGlobal("window", fakeWindow(postMessage));
    await expect(invoke("load", { token: "t", paths: [] })).resolves.toEqual({ files: [] });
    expect(postMessage).toHaveBeenCalledWith({ cmd: "load", args: { token: "t", paths: [] } });
  });

  it.each<[string, () => Promise<unknown>]>([
    ["an Error from the host", () => Promise.reject(new Error("conflict Дела/a.md"))],
    ["a plain string", () => Promise.reject("conflict Дела/a.md")],
  ])("rejects with the plain error string for %s", async (_name, postMessage) => {
    vi.stubGlobal("window", fakeWindow(postMessage));
    await expect(invoke("write")).rejects.toBe("conflict Дела/a.md");
  });

  it("rejects with a string when there is no message handler", async () => {
    vi.stubGlobal("window", new EventTarget());
    await expect(invoke("load")).rejects.toBeTypeOf("string");
  });

  it("refuses arguments the bridge cannot carry at once, without posting them", async () => {
    const postMessage = vi.fn(() => new Promise<unknown>(() => {}));
    vi.stubGlobal("window", fakeWindow(postMessage));
    await expect(invoke("write", { token: "t", files: [{ path: "a.md", text: String }] })).rejects.toBe(
      "invalid args for command `write`: a function at `files[0].text` cannot be sent",
    );
    expect(postMessage).not.toHaveBeenCalled();
  });

  it("delivers host:<name> event details until unlistened", () => {
    const win = fakeWindow(async () => null);
    vi.stubGlobal("window", win);
    const handler = vi.fn();
    const stop = listen("journal-change", handler);
    win.dispatchEvent(new CustomEvent("host:journal-change", { detail: ["t", ["Дни/2026-03-02.md"]] }));
    win.dispatchEvent(new CustomEvent("host:other", { detail: 1 }));
    stop();
    win.dispatchEvent(new CustomEvent("host:journal-change", { detail: ["t", []] }));
    expect(handler.mock.calls).toEqual([[["t", ["Дни/2026-03-02.md"]]]]);
  });

  it.each<[unknown, boolean]>([
    [true, true],
    ["true", false],
    [undefined, false],
  ])("desktopHost %j means inside the desktop host: %s", (marker, inside) => {
    vi.stubGlobal("window", fakeWindow(async () => null, marker));
    expect(inDesktopHost()).toBe(inside);
  });
});
