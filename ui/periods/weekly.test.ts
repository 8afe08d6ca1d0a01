// The weekly review sheet over a journal held by a fake host: it reviews the week of the day
// in view, keeps its answers through a failed save, and a season goal saved without an anchor
// brings the anchor at today's Monday.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { newEntry } from "../foundation/entries";
import { entryFile } from "../foundation/fakeHost";
import { navigate } from "../foundation/navigation";
import { saveBatch } from "../foundation/save";
import { openedJournal } from "../common/fakeJournal";
import { openWeekly, saveWeekly, weeklySlice } from "./weekly.svelte";

beforeEach(() => {
  vi.useFakeTimers();
  // Wednesday; its Monday is 2026-03-02.
  vi.setSystemTime(new Date(2026, 2, 4, 10));
});
afterEach(() => vi.useRealTimers());

async function journal(files: [string, string][] = []) {
  const s = await openedJournal(files);
  return { ...s, weekly: s.app.of(weeklySlice) };
}

const written = (s: Awaited<ReturnType<typeof journal>>) =>
  s.fake.calls
    .filter((call) => call.cmd === "write")
    .map((call) => (call.args.files as { path: string }[]).map((file) => file.path));

describe("the weekly review sheet", () => {
  it("reviews the week of the day in view, from its stored answers, at step one", async () => {
    const s = await journal([entryFile("week", "2026-02-23", { bright: "Пирог", outcome: "Макет" })]);
    navigate(s.app, "week", "2026-02-26");
    s.weekly.step = 3;
    openWeekly(s.app);
    expect([s.view.sheet, s.view.record?.$path, s.weekly.step]).toEqual(["weekly", "Недели/2026-02-23.md", 0]);
    expect(s.weekly.answers).toEqual(["Пирог", "", "", "Макет", ""]);
  });

  it("keeps the sheet, its step and its answers when the save fails, and saves on the next try", async () => {
    const s = await journal([entryFile("week", "2026-03-09", { previous: "Старое" })]);
    navigate(s.app, "week");
    openWeekly(s.app);
    s.weekly.answers = ["Пирог", "", "", "Сдать макет", ""];
    s.weekly.step = 4;
    const invoke = s.fake.host.invoke;
    s.fake.host.invoke = () => Promise.reject("failed to persist temporary file: No space left on device");
    await expect(saveWeekly(s.app)).resolves.toBe(false);
    expect([s.view.sheet, s.weekly.step, s.weekly.answers[3]]).toEqual(["weekly", 4, "Сдать макет"]);
    expect(s.view.error).not.toBeNull();
    s.fake.host.invoke = invoke;
    await expect(saveWeekly(s.app)).resolves.toBe(true);
    expect(s.view.sheet).toBe("");
    expect(s.fake.disk.get("Недели/2026-03-02.md")?.text).toContain('review: "Пирог · Сдать макет"');
    expect(s.fake.disk.get("Недели/2026-03-09.md")?.text).toContain('previous: "Сдать макет"');
  });
});

describe("a season goal saved in a journal without an anchor", () => {
  it("writes the anchor at today's Monday beside it, even while another week is in view", async () => {
    const s = await journal([entryFile("note", "n")]);
    navigate(s.app, "season", "2026-03-25");
    await saveBatch(s.app, [
      { ...newEntry("goal", "Три пирога"), period: "Сезоны", date: s.session.periodKeys.season },
    ]);
    expect(written(s).at(-1)).toEqual([expect.stringMatching(/^Цели\//), "Сезоны/Начало.md"]);
    expect(s.fake.disk.get("Сезоны/Начало.md")?.text).toContain('date: "2026-03-02"');
    // The goal keeps its season when the grid is fixed at the Monday it was computed from.
    expect(s.session.goals.map((goal) => goal.date)).toEqual([s.session.periodKeys.season]);
    expect(s.session.periodKeys.season).toBe("2026-03-02");
  });
});
