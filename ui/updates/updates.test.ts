import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setHost, type Host, type UpdateSource } from "../foundation/host";
import { testApp } from "../testApp";
import {
  cancelUpdate,
  checkEveryMs,
  checkForUpdate,
  installUpdate,
  progressText,
  startChecks,
  updatesPiece,
} from "./updates.svelte";

// A desktop host that answers the update commands from a script; every call is recorded.
async function setUp() {
  const calls: { cmd: string; args: Record<string, unknown> }[] = [];
  const answers: Record<string, (args: Record<string, unknown>) => Promise<unknown>> = {};
  const state = { desktop: true, source: "server" as UpdateSource };
  const listeners = new Map<string, (payload: unknown) => void>();
  const host: Host = {
    invoke(cmd, args) {
      calls.push({ cmd, args });
      return answers[cmd]?.(args) ?? Promise.reject("unknown command");
    },
    listen(name, handler) {
      listeners.set(name, handler);
      return () => listeners.delete(name);
    },
    inDesktopHost: () => state.desktop,
    updateSource: () => state.source,
  };
  const { app } = testApp();
  setHost(host);
  const checks = () => calls.filter((call) => call.cmd === "plugin:updater|check");
  const emit = (name: string, payload: unknown) => listeners.get(name)?.(payload);
  const { session, view, prefs, shown } = app;
  return {
    app,
    session,
    view,
    prefs,
    shown,
    updates: app.of(updatesPiece),
    calls,
    answers,
    state,
    checks,
    emit,
    listeners,
  };
}

const release = (version: string, rid = 1) => ({ rid, version, body: "", currentVersion: "1.9.0", date: "" });

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("a check", () => {
  it.each([
    ["manual, none newer", true, () => Promise.resolve(null), "Установлена последняя версия"],
    ["manual, service down", true, () => Promise.reject("cannot reach"), "Сервис обновлений пока недоступен"],
    ["automatic, none newer", false, () => Promise.resolve(null), ""],
    ["automatic, service down", false, () => Promise.reject("timed out"), ""],
  ])("%s", async (_, manual, answer, notice) => {
    const s = await setUp();
    s.answers["plugin:updater|check"] = answer;
    await checkForUpdate(s.app, manual);
    expect(s.checks()).toEqual([{ cmd: "plugin:updater|check", args: { timeout: 12000 } }]);
    expect(s.shown(s.view.notice)).toBe(notice);
    expect(s.view.sheet).toBe("");
  });

  it("that finds an update opens its sheet, unless a sheet is open or the session is busy", async () => {
    for (const [sheet, busy, opens] of [
      ["", false, true],
      ["edit", false, false],
      ["", true, false],
    ] as const) {
      const s = await setUp();
      s.answers["plugin:updater|check"] = () => Promise.resolve(release("2.0.0"));
      s.view.sheet = sheet;
      s.session.busy = busy;
      await checkForUpdate(s.app, false);
      expect(s.updates.pending?.version).toBe("2.0.0");
      expect(s.view.sheet).toBe(opens ? "update" : sheet);
    }
  });

  it("keeps the update shown while its sheet is open or it installs; otherwise the latest wins", async () => {
    const s = await setUp();
    let offered = release("2.0.0", 1);
    s.answers["plugin:updater|check"] = () => Promise.resolve(offered);
    await checkForUpdate(s.app, false);
    offered = release("2.1.0", 2);
    await checkForUpdate(s.app, true);
    expect(s.updates.pending?.rid).toBe(1);
    s.view.sheet = "";
    await checkForUpdate(s.app, false);
    expect(s.updates.pending?.rid).toBe(2);
    s.answers["plugin:updater|check"] = () => Promise.resolve(null);
    s.view.sheet = "";
    await checkForUpdate(s.app, false);
    expect(s.updates.pending?.rid).toBe(2);
  });

  it("does not open the sheet when the sample was entered while the check ran", async () => {
    const s = await setUp();
    s.answers["plugin:updater|check"] = () => {
      s.session.sample = true;
      return Promise.resolve(release("2.0.0", 1));
    };
    await checkForUpdate(s.app, false);
    expect([s.view.sheet, s.updates.pending?.version]).toEqual(["", "2.0.0"]);
  });

  it("never asks the host in sample mode or outside the desktop program", async () => {
    const sample = await setUp();
    sample.session.sample = true;
    await checkForUpdate(sample.app, true);
    const browser = await setUp();
    browser.state.desktop = false;
    await checkForUpdate(browser.app, true);
    expect([sample.calls, browser.calls]).toEqual([[], []]);
    expect([sample.view.notice, browser.view.notice]).toEqual([null, null]);
  });
});

describe("a build that does not update itself", () => {
  it.each<UpdateSource>(["package", "off"])(
    "(%s) never asks the host, at start, on the timer or on demand",
    async (source) => {
      const s = await setUp();
      s.state.source = source;
      s.answers["plugin:updater|check"] = () => Promise.resolve(release("2.0.0"));
      s.prefs.updates = true;
      const stop = startChecks(s.app);
      vi.advanceTimersByTime(checkEveryMs * 2);
      await checkForUpdate(s.app, true);
      stop();
      expect([s.calls, s.view.sheet, s.view.notice, s.updates.pending]).toEqual([[], "", null, null]);
    },
  );
});

describe("the checks that run by themselves", () => {
  it("run at start and every six hours while `updates` is on, reading it at each tick", async () => {
    const s = await setUp();
    s.answers["plugin:updater|check"] = () => Promise.resolve(null);
    s.prefs.updates = false;
    const stop = startChecks(s.app);
    expect(s.checks()).toHaveLength(0);
    s.prefs.updates = true;
    vi.advanceTimersByTime(checkEveryMs - 1);
    expect(s.checks()).toHaveLength(0);
    vi.advanceTimersByTime(1);
    expect(s.checks()).toHaveLength(1);
    s.prefs.updates = false;
    vi.advanceTimersByTime(checkEveryMs);
    expect(s.checks()).toHaveLength(1);
    stop();
    s.prefs.updates = true;
    vi.advanceTimersByTime(checkEveryMs);
    expect(s.checks()).toHaveLength(1);
  });

  it("with `updates` on, the start check runs at once", async () => {
    const s = await setUp();
    s.answers["plugin:updater|check"] = () => Promise.resolve(null);
    s.prefs.updates = true;
    startChecks(s.app)();
    expect(s.checks()).toHaveLength(1);
  });
});

describe("installing", () => {
  it("downloads with the program free, holds it busy from the download's end, then restarts", async () => {
    const s = await setUp();
    let finish!: (value: null) => void;
    s.answers["plugin:updater|check"] = () => Promise.resolve(release("2.0.0", 7));
    s.answers["plugin:updater|download_and_install"] = () => new Promise((resolve) => (finish = resolve));
    s.answers["plugin:process|restart"] = () => new Promise(() => {});
    await checkForUpdate(s.app, false);
    const installing = installUpdate(s.app);
    await vi.waitFor(() => expect(finish).toBeTypeOf("function"));
    const seen: [boolean, unknown][] = [[s.session.busy, s.updates.progress]];
    s.emit("update-progress", { event: "Started" });
    s.emit("update-progress", { event: "Progress", received: 3 * 1048576, total: 12 * 1048576 });
    seen.push([s.session.busy, s.updates.progress]);
    s.emit("update-progress", { event: "Downloaded" });
    seen.push([s.session.busy, s.updates.progress]);
    expect(seen).toEqual([
      [false, { received: 0, total: 0 }],
      [false, { received: 3 * 1048576, total: 12 * 1048576 }],
      [true, { received: 3 * 1048576, total: 12 * 1048576 }],
    ]);
    finish(null);
    await vi.waitFor(() => expect(s.calls.at(-1)?.cmd).toBe("plugin:process|restart"));
    expect(s.calls.find((call) => call.cmd === "plugin:updater|download_and_install")?.args).toEqual({
      rid: 7,
      onEvent: "update-progress",
    });
    void installing;
  });

  it("cancelling stops the download by its handle, shows no error and frees the sheet; not once installing", async () => {
    for (const [downloaded, cancels] of [
      [false, true],
      [true, false],
    ] as const) {
      const s = await setUp();
      let refuse!: (error: string) => void;
      s.answers["plugin:updater|check"] = () => Promise.resolve(release("2.0.0", 4));
      s.answers["plugin:updater|download_and_install"] = () => new Promise((_, reject) => (refuse = reject));
      s.answers["cancel"] = () => Promise.resolve(true);
      await checkForUpdate(s.app, false);
      const installing = installUpdate(s.app);
      await vi.waitFor(() => expect(refuse).toBeTypeOf("function"));
      if (downloaded) s.emit("update-progress", { event: "Downloaded" });
      cancelUpdate(s.app);
      const asked = s.calls.filter((call) => call.cmd === "cancel").map((call) => call.args);
      expect(asked).toEqual(cancels ? [{ rid: 4 }] : []);
      refuse(cancels ? "the update download was cancelled" : "cannot replace the program: Read-only file system");
      await installing;
      expect(s.view.error === null).toBe(cancels);
      expect([s.updates.installing, s.updates.progress, s.session.busy, s.listeners.size]).toEqual([
        false,
        null,
        false,
        0,
      ]);
    }
  });

  it("a download past its deadline reads as our own words", async () => {
    const s = await setUp();
    s.answers["plugin:updater|check"] = () => Promise.resolve(release("2.0.0"));
    s.answers["plugin:updater|download_and_install"] = () => Promise.reject("the update download was too slow");
    await checkForUpdate(s.app, false);
    await installUpdate(s.app);
    expect(s.shown(s.view.error)).toBe("Загрузка обновления прервана: слишком медленно");
    s.prefs.lang = "en";
    expect(s.shown(s.view.error)).toBe("Update download stopped: too slow");
  });

  it.each([
    ["ru", 0, 12 * 1048576, "0 % · 0,0 из 12,0 МБ"],
    ["ru", 1536 * 1024, 3 * 1048576, "50 % · 1,5 из 3,0 МБ"],
    ["en", 3 * 1048576 - 1, 3 * 1048576, "99% · 3.0 of 3.0 MB"],
    ["en", 3 * 1048576, 3 * 1048576, "100% · 3.0 of 3.0 MB"],
    ["ru", 5 * 1048576, 0, "5,0 МБ"],
    ["en", 5 * 1048576, 0, "5.0 MB"],
  ] as const)("progress in %s: %d of %d bytes reads %s", async (lang, received, total, text) => {
    const s = await setUp();
    s.prefs.lang = lang;
    expect(s.shown(progressText({ received, total }, lang))).toBe(text);
  });

  it.each([
    ["the download or the signature fails", "plugin:updater|download_and_install"],
    ["the restart fails", "plugin:process|restart"],
  ])("%s: the error stays in the sheet and busy clears", async (_, failing) => {
    const s = await setUp();
    s.answers["plugin:updater|check"] = () => Promise.resolve(release("2.0.0"));
    s.answers["plugin:updater|download_and_install"] = () => Promise.resolve(null);
    s.answers["plugin:process|restart"] = () => Promise.resolve(null);
    s.answers[failing] = () => Promise.reject("the update's signature does not match the package");
    await checkForUpdate(s.app, false);
    await installUpdate(s.app);
    expect(s.view.sheet).toBe("update");
    expect(s.shown(s.view.error)).toBe("the update's signature does not match the package");
    expect(s.view.notice).toBeNull();
    expect(s.session.busy).toBe(false);
  });
});
