import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { parseEntry } from "../../foundation/entries";
import { entryFile } from "../../foundation/fakeHost";
import { openedJournal } from "../fakeJournal";
import { clockText, minutesShown } from "./countdown";

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2026, 2, 4, 10));
});
afterEach(() => vi.useRealTimers());

const date = "2026-03-04";

async function opened(files: [string, string][]) {
  const s = {
    ...(await openedJournal(files)),
    ...(await import("../../foundation/sample")),
    ...(await import("../../foundation/features")),
    ...(await import("../../foundation/shell/keyboard")),
    ...(await import("../../foundation/save")),
    ...(await import("./focus.svelte")),
    ...(await import("./actions")),
  };
  const stored = (file: [string, string]) => s.session.records.find((record) => record.$path === file[0])!;
  const onDisk = (file: [string, string]) => parseEntry({ path: file[0], ...s.fake.disk.get(file[0])! })!;
  const shown = () => clockText(s.timer.clock);
  return { ...s, stored, onDisk, shown };
}

const seconds = (count: number) => vi.advanceTimersByTime(count * 1000);

describe("the timer's length", () => {
  it.each<[string, string, Record<string, string>]>([
    ["no duration", "25:00", {}],
    ["a duration of 0", "25:00", { minutes: "0" }],
    ["a hand-edited duration", "25:00", { minutes: "полчаса" }],
    ["45 minutes", "45:00", { minutes: "45" }],
    ["200 minutes, cut to 180", "180:00", { minutes: "200" }],
    ["one minute", "01:00", { minutes: "1" }],
  ])("%s starts at %s", async (_, start, fields) => {
    const file = entryFile("task", "t", { date, ...fields });
    const s = await opened([file]);
    s.startFocus(s.stored(file));
    expect([s.view.page, s.shown(), s.timer.focus?.id]).toEqual(["focus", start, s.stored(file).uid]);
  });

  it("of one minute finishes at 00:00 and stays there, not resumable", async () => {
    const file = entryFile("task", "t", { date, minutes: "1" });
    const s = await opened([file]);
    s.startFocus(s.stored(file));
    seconds(59);
    expect(s.shown()).toBe("00:01");
    seconds(1);
    expect([s.shown(), s.timer.focus?.end, vi.getTimerCount()]).toEqual(["00:00", 0, 0]);
    s.togglePause();
    seconds(5);
    expect([s.shown(), s.timer.focus?.end, s.view.page]).toEqual(["00:00", 0, "focus"]);
    expect(s.onDisk(file).done).toBeUndefined();
  });
});

describe("the countdown", () => {
  it("pauses at 12:34 and goes on from 12:34 when resumed", async () => {
    const file = entryFile("task", "t", { date });
    const s = await opened([file]);
    s.startFocus(s.stored(file));
    seconds(25 * 60 - (12 * 60 + 34));
    expect(s.shown()).toBe("12:34");
    s.togglePause();
    seconds(600);
    expect([s.shown(), s.timer.focus?.end, vi.getTimerCount()]).toEqual(["12:34", 0, 0]);
    s.togglePause();
    seconds(1);
    expect(s.shown()).toBe("12:33");
  });

  it("counts from the end moment, so a late tick does not drift", async () => {
    const file = entryFile("task", "t", { date });
    const s = await opened([file]);
    s.startFocus(s.stored(file));
    // The machine sleeps for five minutes: no tick runs meanwhile.
    vi.setSystemTime(Date.now() + 300_000);
    seconds(1);
    expect(s.shown()).toBe("19:59");
    expect(minutesShown(s.timer.clock)).toBe(20);
  });
});

describe("the focus view", () => {
  it("shows the running timer when focus is started on a second task", async () => {
    const first = entryFile("task", "first", { date, minutes: "30" });
    const second = entryFile("task", "second", { date, minutes: "10" });
    const s = await opened([first, second]);
    s.startFocus(s.stored(first));
    seconds(60);
    s.minimizeFocus();
    s.navigate("inbox");
    s.openSheet("taskmenu", { ...s.stored(second) });
    s.startFocus(s.stored(second));
    expect([s.view.page, s.view.sheet, s.timer.focus?.id, s.shown(), s.timer.previousPage]).toEqual([
      "focus",
      "",
      s.stored(first).uid,
      "29:00",
      "today",
    ]);
    expect(s.coverView()).toBeDefined();
  });

  it.each<[string, (s: Awaited<ReturnType<typeof opened>>) => void, boolean]>([
    ["Escape", (s) => s.onKeyDown({ key: "Escape", preventDefault() {} } as KeyboardEvent), true],
    ["minimizing", (s) => s.minimizeFocus(), true],
    ["stopping", (s) => s.stopFocus(), false],
  ])("is left by %s for the page and day it was started on", async (_, leave, kept) => {
    const file = entryFile("task", "t", { date: "2026-03-06" });
    const s = await opened([file]);
    s.navigate("today", "2026-03-06");
    s.startFocus(s.stored(file));
    leave(s);
    expect([s.view.page, s.view.day, Boolean(s.timer.focus), s.coverView()]).toEqual([
      "today",
      "2026-03-06",
      kept,
      undefined,
    ]);
    seconds(60);
    expect(s.shown()).toBe(kept ? "24:00" : "00:00");
  });

  it("marks the task done undoably with Готово and leaves at once, while the save runs", async () => {
    const file = entryFile("task", "t", { date });
    const s = await opened([file]);
    s.navigate("inbox");
    s.startFocus(s.stored(file));
    s.fake.holding.add("write");
    const saving = s.finishFocus();
    expect([s.session.busy, s.view.page, s.timer.focus]).toEqual([true, "inbox", null]);
    s.fake.release();
    expect(await saving).toBe(true);
    expect(s.onDisk(file).done).toBe("yes");
    expect(s.view.undo.map((record) => record.done ?? "")).toEqual([""]);
  });

  it("refuses Готово while another save runs, keeping the timer", async () => {
    const file = entryFile("task", "t", { date });
    const other = entryFile("task", "other", { date });
    const s = await opened([file, other]);
    s.startFocus(s.stored(file));
    s.fake.holding.add("write");
    const saving = s.saveBatch([{ ...s.stored(other), title: "renamed" }]);
    expect(await s.finishFocus()).toBe(false);
    expect([s.view.page, Boolean(s.timer.focus)]).toEqual(["focus", true]);
    s.fake.release();
    await saving;
    expect(s.fake.commands().filter((cmd) => cmd === "write")).toHaveLength(1);
  });

  it("only stops a timer whose task was archived meanwhile, with an empty heading", async () => {
    const file = entryFile("task", "t", { date });
    const s = await opened([file]);
    s.startFocus(s.stored(file));
    await s.saveBatch([{ ...s.stored(file), archived: "yes" }]);
    expect([s.focusTask(), s.view.page]).toEqual([undefined, "focus"]);
    expect(await s.finishFocus()).toBe(false);
    expect([s.onDisk(file).done, s.timer.focus, s.view.page]).toEqual([undefined, null, "today"]);
  });
});

describe("the timer in sample mode", () => {
  it.each<[string, number, string]>([
    ["with time left comes back counting", 60, "23:59"],
    ["whose end passed comes back at 00:00", 30 * 60, "00:00"],
  ])("parked %s", async (_, away, back) => {
    const file = entryFile("task", "t", { date });
    const s = await opened([file]);
    s.navigate("inbox");
    s.startFocus(s.stored(file));
    s.minimizeFocus();
    s.enterSample(4);
    expect(s.timer.focus).toBeNull();
    seconds(away);
    s.leaveSample();
    seconds(1);
    expect([s.shown(), s.timer.previousPage, Boolean(s.timer.focus)]).toEqual([back, "inbox", true]);
  });

  it("is cleared by opening another journal", async () => {
    const file = entryFile("task", "t", { date });
    const s = await opened([file]);
    s.startFocus(s.stored(file));
    await s.openJournal("open");
    seconds(5);
    expect([s.timer.focus, s.timer.clock, s.view.page]).toEqual([null, 0, "today"]);
  });
});
