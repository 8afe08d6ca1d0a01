import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { App } from "./app.svelte";
import { entryFile } from "./fakeHost";
import { testApp } from "../testApp";
import { planSlice } from "../day/morning/plan.svelte";
import { inboxSlice } from "../day/inbox/inbox.svelte";
import { keepDrafts, writeDrafts } from "./drafts.svelte";
import { openEditor } from "./editor/open";
import { saveEditor } from "./editor/save";
import { openJournal } from "./open";
import { enterSample } from "./sample";
import { hideSheet } from "./view.svelte";

const note = entryFile("note", "План", {}, "как было");
const anchor = entryFile("season", "Начало", { date: "2026-03-02" });
let stored: Map<string, string>;

/** The program started afresh on the same journal and the same local storage. */
async function started(files: Iterable<[string, string]> = [note, anchor]) {
  const { app, fake } = testApp({ files });
  const stop = keepDrafts(app);
  await openJournal(app, "resume");
  const { session, view } = app;
  return { app, fake, session, view, shown: app.shown, plan: app.of(planSlice), inbox: app.of(inboxSlice), stop };
}

// The keeping effect runs in the page; here each change is written where it would run.
async function typed(s: { app: App }) {
  await vi.advanceTimersByTimeAsync(0);
  writeDrafts(s.app);
}

const kept = () => JSON.parse(stored.get("drafts:/home/u/Дневник") ?? "null");

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2026, 2, 4, 10));
  stored = new Map();
  vi.stubGlobal("localStorage", {
    getItem: (key: string) => stored.get(key) ?? null,
    setItem: (key: string, value: string) => stored.set(key, value),
    removeItem: (key: string) => stored.delete(key),
  });
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("drafts", () => {
  it("are kept as they are typed and come back, the editor on its entry, when the journal opens again", async () => {
    const first = await started();
    first.plan.intent = "спокойный вечер";
    first.inbox.capture = "купить марки";
    openEditor(
      first.app,
      first.session.records.find((r) => r.$path === note[0])!,
    );
    first.view.record!.$body = "недописанная мысль";
    await typed(first);
    expect(kept()).toMatchObject({ sheet: { id: "edit", record: { $body: "недописанная мысль" } } });
    first.stop();

    const again = await started();
    expect([again.plan.intent, again.inbox.capture]).toEqual(["спокойный вечер", "купить марки"]);
    expect([again.view.sheet, again.view.record!.$body, again.view.record!.$path]).toEqual([
      "edit",
      "недописанная мысль",
      note[0],
    ]);
    expect(again.shown(again.view.sheetNote)).toBe("Восстановлен несохранённый текст");
    // Still a draft after it came back, until it is saved.
    await typed(again);
    expect(kept().sheet.record.$body).toBe("недописанная мысль");
    await saveEditor(again.app);
    await typed(again);
    expect(again.fake.disk.get(note[0])!.text.endsWith("недописанная мысль")).toBe(true);
    expect(kept().sheet).toBeNull();
    again.plan.intent = "";
    again.inbox.capture = "";
    await typed(again);
    expect(kept()).toBeNull();
    again.stop();
  });

  it("go with a sheet cancelled on purpose, and an editor opened without typing is none", async () => {
    const s = await started();
    openEditor(s.app, s.session.records[0]);
    await typed(s);
    expect(kept()).toBeNull();
    s.view.record!.title = "другое";
    await typed(s);
    expect(kept()).not.toBeNull();
    hideSheet(s.app);
    await typed(s);
    expect(kept()).toBeNull();
    s.stop();
  });

  it("of the sample journal are never kept, and the real journal's stay", async () => {
    const s = await started();
    s.plan.intent = "настоящее";
    await typed(s);
    enterSample(s.app, 0);
    s.plan.intent = "из примера";
    await typed(s);
    expect(kept().slices).toContainEqual({ "2026-03-04": expect.objectContaining({ intent: "настоящее" }) });
    s.stop();
  });
});
