import { afterEach, describe, expect, it, vi } from "vitest";
import type { File } from "./entries";
import { inDesktopHost, listen, load, updateSource, write, type Host } from "./host";

function fakeWindow(postMessage: (message: unknown) => Promise<unknown>, desktopHost?: unknown) {
  return Object.assign(new EventTarget(), { webkit: { messageHandlers: { ipc: { postMessage } } }, desktopHost });
}

describe("the web view host", () => {
  afterEach(() => vi.unstubAllGlobals());

  it.each<[string, unknown]>([
    ["as a value", [{ path: "Дни/a.md", text: "x", hash: null }]],
    ["as its JSON text", '[{"path":"Дни/a.md","text":"x","hash":null}]'],
  ])("posts the command and resolves with its result given %s", async (_name, answer) => {
    const postMessage = vi.fn(async () => answer);
    vi.stubGlobal("window", fakeWindow(postMessage));
    await expect(load("t", 0)).resolves.toEqual([{ path: "Дни/a.md", text: "x", hash: null }]);
    expect(postMessage).toHaveBeenCalledWith({ cmd: "load", args: { token: "t", paths: [], since: 0 } });
  });

  it.each<[unknown, string]>([
    ["server", "server"],
    ["package", "package"],
    ["off", "off"],
    [undefined, "off"],
    ["SERVER", "off"],
    [true, "off"],
  ])("reads where updates come from, set by the host as %j, as %s", (given, source) => {
    vi.stubGlobal(
      "window",
      Object.assign(
        fakeWindow(async () => null, true),
        { desktopUpdates: given },
      ),
    );
    expect(updateSource()).toBe(source);
  });

  it("rejects an answer that is not JSON text instead of leaving it unsettled", async () => {
    vi.stubGlobal(
      "window",
      fakeWindow(async () => "[{"),
    );
    await expect(load("t", 0)).rejects.toBeTypeOf("string");
  });

  it.each<[string, () => Promise<unknown>]>([
    ["an Error from the host", () => Promise.reject(new Error("conflict Дела/a.md"))],
    ["a plain string", () => Promise.reject("conflict Дела/a.md")],
  ])("rejects with the plain error string for %s", async (_name, postMessage) => {
    vi.stubGlobal("window", fakeWindow(postMessage));
    await expect(write("t", [])).rejects.toBe("conflict Дела/a.md");
  });

  it("rejects with a string when there is no message handler", async () => {
    vi.stubGlobal("window", new EventTarget());
    await expect(load("t", 0)).rejects.toBeTypeOf("string");
  });

  it("refuses arguments the bridge cannot carry at once, without posting them", async () => {
    const postMessage = vi.fn(() => new Promise<unknown>(() => {}));
    vi.stubGlobal("window", fakeWindow(postMessage));
    const unsendable = { path: "a.md", text: String } as unknown as File;
    await expect(write("t", [unsendable])).rejects.toBe(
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
    vi.stubGlobal(
      "window",
      fakeWindow(async () => null, marker),
    );
    expect(inDesktopHost()).toBe(inside);
  });
});

type Bridge = typeof import("./host");

const file: File = { path: "Дни/2026-03-02.md", text: "---\nlumethday: 1\n---\n", hash: null };

describe("each command", () => {
  it.each<[string, (bridge: Bridge) => Promise<unknown>, Record<string, unknown>]>([
    ["choose", (b) => b.choose("resume"), { mode: "resume" }],
    ["load", (b) => b.load("T", 4), { token: "T", paths: [], since: 4 }],
    [
      "changed",
      (b) => b.changed("T", ["Дни/2026-03-02.md", "Дела/a.md"]),
      { token: "T", paths: ["Дни/2026-03-02.md", "Дела/a.md"] },
    ],
    ["write", (b) => b.write("T", [file]), { token: "T", files: [file] }],
    [
      "history",
      (b) => b.history("T", "0b7e2a52-3f1d-4c5e-9a6b-1c2d3e4f5a6b"),
      { token: "T", id: "0b7e2a52-3f1d-4c5e-9a6b-1c2d3e4f5a6b" },
    ],
    ["pick", (b) => b.pick("T", true), { token: "T", note: true }],
    ["show", (b) => b.show("T", false), { token: "T", attachments: false }],
    ["link", (b) => b.link(3), { index: 3 }],
  ])("%s goes to the host under its name with its arguments and answers its result", async (cmd, call, args) => {
    vi.resetModules();
    const bridge = await import("./host");
    const answer = { answered: cmd };
    const sent: [string, Record<string, unknown>][] = [];
    const host: Host = {
      invoke: async (name, given) => (sent.push([name, given]), answer),
      listen: () => () => {},
      inDesktopHost: () => true,
    };
    bridge.setHost(host);
    await expect(call(bridge)).resolves.toBe(answer);
    expect(sent).toEqual([[cmd, args]]);
  });
});
