import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { EntryRecord } from "./entries";
import { entryFile } from "./fakeHost";
import { answerConflict, conflictPiece } from "./conflict/conflict.svelte";
import { closeSheet, navigate } from "./navigation";
import { openJournal, startJournal } from "./open";
import { setPref } from "./prefs.svelte";
import { listenJournal, refreshJournal } from "./refresh";
import { enterSample, leaveSample } from "./sample";
import { saveBatch, undoLast } from "./save";
import { resetView } from "./session.svelte";
import { openSheet } from "./view.svelte";
import { testApp } from "../testApp";
import { planSlice } from "../day/morning/plan.svelte";
import { focusSlice } from "../day/focus/focus.svelte";

/** An app in front of a fake host holding the given files. */
function start(files: Iterable<[string, string]> = []) {
  const { app, fake } = testApp({ files });
  listenJournal(app);
  const { session, view, shown } = app;
  return { app, fake, session, view, shown, plan: app.of(planSlice), timer: app.of(focusSlice) };
}

async function opened(files: Iterable<[string, string]>) {
  const s = await start(files);
  await openJournal(s.app, "open");
  return s;
}

const taskA = entryFile("task", "a", { date: "2026-03-04" });
const taskB = entryFile("task", "b", { date: "2026-03-04" });
const note = entryFile("note", "n");
const record = (records: EntryRecord[], path: string) => records.find((r) => r.$path === path)!;

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2026, 2, 4, 10));
});
afterEach(() => vi.useRealTimers());

describe("opening a journal", () => {
  it("creates the season anchor in mode new on an empty folder and says so", async () => {
    const s = await start();
    await openJournal(s.app, "new");
    expect(s.fake.commands()).toEqual(["choose", "write"]);
    const [written] = s.fake.calls[1].args.files as { path: string; hash: string | null }[];
    expect(written).toMatchObject({ path: "Сезоны/Начало.md", hash: null });
    expect(s.session.records).toMatchObject([{ title: "Начало сезонов", date: "2026-03-02", $hash: "hash-1" }]);
    expect([s.session.path, s.session.token, s.shown(s.view.notice), s.view.sheet]).toEqual([
      "/home/u/Дневник",
      "T1",
      "Дневник создан: /home/u/Дневник",
      "",
    ]);
  });

  it.each<[string, Iterable<[string, string]>, number]>([
    ["an empty folder", [], 0],
    ["a folder of unreadable files", [["Дела/x.md", "hello"]], 1],
  ])("asks before starting in %s", async (_name, files, skipped) => {
    const s = await start(files);
    await openJournal(s.app, "open");
    expect([s.view.sheet, s.session.skipped.length, s.session.journalOpen]).toEqual(["confirm", skipped, true]);
    expect(s.fake.commands()).toEqual(["choose"]);
  });

  it("starting from the confirm sheet saves the anchor at today's Monday, the grid in force, whatever day is in view", async () => {
    const s = await start();
    await openJournal(s.app, "open");
    navigate(s.app, "today", "2026-03-12");
    openSheet(s.app, "confirm");
    await startJournal(s.app);
    expect(s.session.records).toMatchObject([{ $path: "Сезоны/Начало.md", date: "2026-03-02" }]);
    expect(s.view.sheet).toBe("");
  });

  it.each(["the close button or Escape", "Cancel"])("%s on the confirm sheet closes the folder", async (way) => {
    const s = await start();
    await openJournal(s.app, "open");
    if (way === "Cancel") await openJournal(s.app, "close");
    else closeSheet(s.app);
    await vi.advanceTimersByTimeAsync(0);
    expect(s.fake.calls.at(-1)).toEqual({ cmd: "choose", args: { mode: "close" } });
    expect([s.session.journalOpen, s.session.token, s.view.sheet]).toEqual([false, "", ""]);
  });

  it("opens a journal with unreadable and refused files, lists each with why and says so", async () => {
    const s = await start([taskA, ["Дни/bad.md", "---\nlumethday: 2\n---\n"]]);
    s.fake.skips.set("Заметки/Встреча: итоги.md", "name");
    await openJournal(s.app, "resume");
    expect(s.session.records.map((r) => r.$path)).toEqual([taskA[0]]);
    expect(s.session.skipped).toEqual([
      { $skip: "format", path: "Дни/bad.md" },
      { $skip: "name", path: "Заметки/Встреча: итоги.md" },
    ]);
    expect(s.shown(s.view.notice)).toBe("Не удалось прочитать часть записей. Проверьте «Моя папка».");
  });

  it("names a remembered journal whose folder is gone, keeps it to try again, and opens it when it is back", async () => {
    const s = await start([taskA]);
    const answer = s.fake.host.invoke;
    s.fake.host.invoke = (cmd, args) =>
      cmd === "choose" && args.mode === "resume" ? Promise.reject("missing /media/usb/Дневник") : answer(cmd, args);
    await openJournal(s.app, "resume");
    expect([s.session.missing, s.session.journalOpen, s.view.notice]).toEqual(["/media/usb/Дневник", false, null]);
    s.fake.host.invoke = answer;
    await openJournal(s.app, "resume");
    expect([s.session.missing, s.session.records.length]).toEqual(["", 1]);
  });

  it("archives old Inbox items on opening when asked to", async () => {
    const old = entryFile("task", "old", { created: "2026-02-10" });
    const recent = entryFile("task", "recent", { created: "2026-02-12" });
    const promised = entryFile("task", "promised", { created: "2026-01-01", person: "Аня" });
    const s = await start([old, recent, promised]);
    setPref(s.app, "autoArchive", true);
    await openJournal(s.app, "open");
    const files = s.fake.calls[1].args.files as { path: string }[];
    expect(files.map((f) => f.path)).toEqual([old[0]]);
    expect(record(s.session.records, old[0]).archived).toBe("yes");
  });

  it.each<[string, boolean, string[]]>([
    ["a cancelled dialog changes nothing", true, ["choose"]],
    ["outside the desktop host nothing is asked", false, []],
  ])("%s", async (_name, desktop, commands) => {
    const s = await opened([taskA]);
    const before = s.session.records;
    s.fake.calls.length = 0;
    s.fake.state.cancel = true;
    s.fake.state.desktop = desktop;
    await openJournal(s.app, "open");
    expect(s.fake.commands()).toEqual(commands);
    expect(s.session.records).toBe(before);
    expect(s.shown(s.view.notice)).toBe(desktop ? "" : "Откройте приложение для компьютера");
  });
});

describe("change events", () => {
  it("collects events for 250 ms after the last one, then asks once", async () => {
    const s = await opened([taskA, taskB]);
    s.fake.emit("T1", [taskA[0]]);
    await vi.advanceTimersByTimeAsync(200);
    s.fake.emit("T1", [taskB[0], taskA[0]]);
    await vi.advanceTimersByTimeAsync(249);
    expect(s.fake.commands()).toEqual(["choose"]);
    await vi.advanceTimersByTimeAsync(1);
    expect(s.fake.calls.slice(1)).toEqual([{ cmd: "changed", args: { token: "T1", paths: [taskA[0], taskB[0]] } }]);
  });

  it.each<[string, number, string]>([
    ["64 paths", 64, "changed"],
    ["65 paths", 65, "load"],
    ["an empty list", 0, "load"],
  ])("%s bring one %s", async (_name, count, command) => {
    const s = await opened([taskA]);
    s.fake.emit(
      "T1",
      Array.from({ length: count }, (_, i) => `Дела/${i}.md`),
    );
    await vi.advanceTimersByTimeAsync(250);
    expect(s.fake.commands().slice(1)).toEqual([command]);
  });

  it.each<[string, (s: Awaited<ReturnType<typeof opened>>) => void]>([
    ["of another opening", (s) => s.fake.emit("T0", [taskA[0]])],
    ["in sample mode", (s) => (enterSample(s.app, 0), s.fake.emit("T1", [taskA[0]]))],
    ["when the session is reset within the debounce", (s) => (s.fake.emit("T1", [taskA[0]]), resetView(s.app))],
  ])("are dropped %s", async (_name, act) => {
    const s = await opened([taskA]);
    act(s);
    await vi.advanceTimersByTimeAsync(1000);
    expect(s.fake.commands()).toEqual(["choose"]);
  });
});

describe("refreshing", () => {
  it("leaves the records as they are after the echo of our own write", async () => {
    const s = await opened([taskA, taskB]);
    const task = record(s.session.records, taskA[0]);
    await saveBatch(s.app, [{ ...task, done: "yes" }]);
    const records = s.session.records;
    s.fake.emit("T1", [taskA[0]]);
    await vi.advanceTimersByTimeAsync(250);
    expect(s.fake.commands()).toEqual(["choose", "write", "changed"]);
    expect(s.session.records).toBe(records);
  });

  it("drops a file deleted on disk and replaces a changed one in its place", async () => {
    const s = await opened([taskA, taskB, note]);
    const [, , noteBefore] = s.session.records;
    s.fake.remove(taskA[0]);
    s.fake.edit(taskB[0], taskB[1].replace('title: "b"', 'title: "b2"'));
    await refreshJournal(s.app, [taskA[0], taskB[0]]);
    expect(s.session.records.map((r) => [r.$path, r.title])).toEqual([
      [taskB[0], "b2"],
      [note[0], "n"],
    ]);
    expect(s.session.records[1]).toBe(noteBefore);
  });

  it("turns a partial refresh that meets an unreadable file into a full reload", async () => {
    const s = await opened([taskA, taskB]);
    s.fake.edit(taskA[0], "broken");
    await refreshJournal(s.app, [taskA[0]]);
    await vi.advanceTimersByTimeAsync(0);
    expect(s.fake.commands()).toEqual(["choose", "changed", "load"]);
    expect([s.session.records.map((r) => r.$path), s.session.skipped.length]).toEqual([[taskB[0]], 1]);
  });

  it("turns a partial refresh that meets a file the host refuses into a full reload that lists it", async () => {
    const s = await opened([taskA]);
    s.fake.skips.set("Дела/nul.md", "name");
    await refreshJournal(s.app, ["Дела/nul.md"]);
    await vi.advanceTimersByTimeAsync(0);
    expect(s.fake.commands()).toEqual(["choose", "changed", "load"]);
    expect([s.session.records.length, s.session.skipped]).toEqual([1, [{ $skip: "name", path: "Дела/nul.md" }]]);
  });

  it("drops an answer that a save overtook, then reloads", async () => {
    const s = await opened([taskA]);
    s.fake.holding.add("load");
    const refreshing = refreshJournal(s.app);
    await saveBatch(s.app, [{ ...record(s.session.records, taskA[0]), title: "saved" }]);
    s.fake.release();
    await refreshing;
    expect(record(s.session.records, taskA[0]).title).toBe("saved");
    expect(s.fake.commands()).toEqual(["choose", "load", "write", "load"]);
    s.fake.release();
    await vi.advanceTimersByTimeAsync(0);
    expect(record(s.session.records, taskA[0])).toMatchObject({
      title: "saved",
      $hash: s.fake.disk.get(taskA[0])!.hash,
    });
  });

  it("collapses requests made while busy or refreshing into one full reload afterwards", async () => {
    const s = await opened([taskA]);
    s.fake.holding.add("write");
    const saving = saveBatch(s.app, [{ ...record(s.session.records, taskA[0]), title: "x" }]);
    await refreshJournal(s.app, [taskA[0]]);
    await refreshJournal(s.app);
    expect(s.fake.commands()).toEqual(["choose", "write"]);
    s.fake.release();
    await saving;
    await vi.advanceTimersByTimeAsync(0);
    expect(s.fake.commands()).toEqual(["choose", "write", "load"]);
  });
});

describe("saving", () => {
  it("refuses while busy and sends nothing", async () => {
    const s = await opened([taskA]);
    const task = record(s.session.records, taskA[0]);
    s.fake.holding.add("write");
    const first = saveBatch(s.app, [{ ...task, title: "1" }]);
    await expect(saveBatch(s.app, [{ ...task, title: "2" }])).resolves.toBe(false);
    s.fake.release();
    await expect(first).resolves.toBe(true);
    expect(s.fake.commands()).toEqual(["choose", "write"]);
  });

  it("refuses a batch over the limits with the message, sending nothing", async () => {
    const priorities = ["p1", "p2", "p3"].map((name) => entryFile("task", name, { date: "2026-03-04", main: "yes" }));
    const s = await opened([...priorities, taskA]);
    openSheet(s.app, "edit");
    const ok = await saveBatch(s.app, [{ ...record(s.session.records, taskA[0]), main: "yes" }]);
    expect([ok, s.shown(s.view.error), s.view.sheet]).toEqual([false, "Выберите до трёх главных дел", "edit"]);
    expect(s.fake.commands()).toEqual(["choose"]);
  });

  it("undo writes the previous version back over the new hash", async () => {
    const s = await opened([taskA]);
    const before = record(s.session.records, taskA[0]);
    await saveBatch(s.app, [{ ...before, done: "yes" }], true);
    const stored = record(s.session.records, taskA[0]);
    expect(s.view.undo).toEqual([{ ...before, $hash: stored.$hash }]);
    await expect(undoLast(s.app)).resolves.toBe(true);
    expect(record(s.session.records, taskA[0])).toEqual({ ...before, $hash: s.fake.disk.get(taskA[0])!.hash });
    expect(s.fake.disk.get(taskA[0])!.text).toBe(taskA[1]);
    expect(s.view.undo).toEqual([]);
  });

  it.each<[string, (s: Awaited<ReturnType<typeof opened>>) => Promise<unknown>]>([
    [
      "a created record",
      (s) => saveBatch(s.app, [{ ...record(s.session.records, taskA[0]), $path: "Дела/new.md", $hash: null }], true),
    ],
    ["a save that is not undoable", (s) => saveBatch(s.app, [{ ...record(s.session.records, taskA[0]), done: "yes" }])],
    [
      "the notice expiring",
      async (s) => (
        await saveBatch(s.app, [{ ...record(s.session.records, taskA[0]), done: "yes" }], true),
        vi.advanceTimersByTime(5500)
      ),
    ],
  ])("nothing is left to undo after %s", async (_name, act) => {
    const s = await opened([taskA]);
    await act(s);
    expect(s.view.undo).toEqual([]);
  });

  describe("a write conflict", () => {
    // The task saved once, then changed by another program; the page saves its own change.
    async function conflicted(inSheet: boolean) {
      const s = await opened([taskA]);
      const conflict = s.app.of(conflictPiece);
      const task = record(s.session.records, taskA[0]);
      await saveBatch(s.app, [{ ...task, done: "yes" }], true);
      if (inSheet) openSheet(s.app, "edit", { ...record(s.session.records, taskA[0]), title: "mine" });
      const outside = s.fake.disk.get(taskA[0])!.text.replace('title: "a"', 'title: "theirs"') + "outside";
      s.fake.edit(taskA[0], outside);
      const saving = saveBatch(s.app, [{ ...record(s.session.records, taskA[0]), title: "mine" }]);
      await vi.advanceTimersByTimeAsync(0);
      return { s, conflict, saving, outside };
    }

    it.each([true, false])("asks which text to keep, showing the one on disk (in a sheet: %s)", async (inSheet) => {
      const { s, conflict, saving, outside } = await conflicted(inSheet);
      expect(conflict).toMatchObject({ open: true, heading: "Запись изменена в другом месте" });
      expect(conflict.theirs).toMatchObject({ $body: "outside", $hash: s.fake.disk.get(taskA[0])!.hash });
      expect(s.view.sheet).toBe(inSheet ? "edit" : "");
      if (inSheet) expect(s.view.record!.title).toBe("mine");
      expect(s.fake.commands()).toEqual(["choose", "write", "write", "load", "changed"]);
      answerConflict(s.app, "");
      await expect(saving).resolves.toBe(false);
      expect(s.fake.disk.get(taskA[0])!.text).toBe(outside);
    });

    it("keeps mine: saves the typed text over the one on disk", async () => {
      const { s, conflict, saving } = await conflicted(true);
      answerConflict(s.app, "mine");
      await expect(saving).resolves.toBe(true);
      expect(s.fake.disk.get(taskA[0])!.text).toMatch(/title: "mine"/);
      expect([s.view.sheet, s.shown(s.view.notice), conflict.open]).toEqual(["", "Сохранено", false]);
    });

    it("takes theirs: the typed text goes to the entry's history and the sheet shows the disk", async () => {
      const { s, saving, outside } = await conflicted(true);
      answerConflict(s.app, "theirs");
      await expect(saving).resolves.toBe(false);
      expect(s.fake.disk.get(taskA[0])!.text).toBe(outside);
      expect(s.fake.kept.get(taskA[0])).toEqual([expect.stringMatching(/title: "mine"/)]);
      expect([s.view.sheet, s.view.record!.$body, s.view.record!.title]).toEqual(["edit", "outside", "theirs"]);
      expect(record(s.session.records, taskA[0]).$body).toBe("outside");
    });

    it("merges without asking when the two changed different fields", async () => {
      const s = await opened([taskA]);
      const conflict = s.app.of(conflictPiece);
      s.fake.edit(taskA[0], taskA[1] + "outside");
      await expect(saveBatch(s.app, [{ ...record(s.session.records, taskA[0]), title: "mine" }])).resolves.toBe(true);
      expect(conflict.open).toBe(false);
      expect(s.fake.disk.get(taskA[0])!.text).toMatch(/title: "mine"\n[^]*---\noutside$/);
    });

    it("of a file gone meanwhile offers only to keep mine, which writes it anew", async () => {
      const s = await opened([taskA]);
      const conflict = s.app.of(conflictPiece);
      s.fake.remove(taskA[0]);
      const saving = saveBatch(s.app, [{ ...record(s.session.records, taskA[0]), title: "mine" }]);
      await vi.advanceTimersByTimeAsync(0);
      expect([conflict.open, conflict.theirs]).toEqual([true, null]);
      answerConflict(s.app, "mine");
      await expect(saving).resolves.toBe(true);
      expect(s.fake.disk.get(taskA[0])!.text).toMatch(/title: "mine"/);
    });
  });
});

describe("sample mode", () => {
  const sampleTask = (today: string) =>
    [
      { uid: "S", title: "Пример", date: today, $path: "Дела/S.md", $kind: "task", $body: "", $hash: "s" },
    ] as EntryRecord[];

  it("parks the real journal, saves in memory only and comes back with a reload", async () => {
    const s = await opened([taskA]);
    navigate(s.app, "week", "2026-03-06");
    s.plan.intent = "задумка";
    navigate(s.app, "inbox");
    enterSample(s.app, 3, "projects", sampleTask);
    expect([s.session.sample, s.session.token, s.session.path, s.view.page, s.view.day, s.view.morePages]).toEqual([
      true,
      "",
      "",
      "projects",
      "2026-03-04",
      true,
    ]);
    expect(s.session.records.map((r) => r.uid)).toEqual(["S"]);

    const [sample] = s.session.records;
    await expect(saveBatch(s.app, [{ ...sample, done: "yes" }])).resolves.toBe(true);
    expect(s.session.records[0]).toMatchObject({ done: "yes", $hash: expect.stringMatching(/^[0-9a-f-]{36}$/) });
    enterSample(s.app, 5, "today", () => []);
    expect([s.session.records[0].done, s.session.lesson]).toEqual(["yes", 5]);
    await openJournal(s.app, "close");
    await refreshJournal(s.app);
    expect(s.fake.commands()).toEqual(["choose"]);

    leaveSample(s.app);
    await vi.advanceTimersByTimeAsync(0);
    expect([s.session.sample, s.session.token, s.view.page, s.view.day, s.plan.drafts]).toEqual([
      false,
      "T1",
      "inbox",
      "2026-03-06",
      { "2026-03-06": { intent: "задумка", first: "", input: "", letter: "" } },
    ]);
    expect(s.fake.commands()).toEqual(["choose", "load"]);
    expect(s.session.records.map((r) => r.$path)).toEqual([taskA[0]]);
  });

  it("entered without a journal, leaves to the welcome screen", async () => {
    const s = await start();
    enterSample(s.app, 0);
    expect(s.session.journalOpen).toBe(true);
    leaveSample(s.app);
    expect([s.session.journalOpen, s.session.records, s.fake.commands()]).toEqual([false, [], []]);
  });

  it("leaving does nothing outside sample mode", async () => {
    const s = await opened([taskA]);
    leaveSample(s.app);
    expect([s.session.token, s.session.records.length]).toEqual(["T1", 1]);
  });

  it("recomputes a running focus countdown on the way back", async () => {
    const s = await opened([taskA]);
    s.timer.focus = { id: "a", end: Date.now() + 60_000 };
    s.timer.clock = 60;
    enterSample(s.app, 0);
    expect(s.timer.focus).toBeNull();
    vi.advanceTimersByTime(20_000);
    leaveSample(s.app);
    expect([s.timer.focus?.end, s.timer.clock]).toEqual([Date.now() + 40_000, 40]);
  });
});

describe("sheets and navigation", () => {
  it("no sheet closes and no page changes while busy", async () => {
    const s = await opened([taskA]);
    openSheet(s.app, "edit");
    s.fake.holding.add("write");
    const saving = saveBatch(s.app, [{ ...record(s.session.records, taskA[0]), title: "x" }]);
    closeSheet(s.app);
    navigate(s.app, "inbox");
    expect([s.view.sheet, s.view.page]).toEqual(["edit", "today"]);
    s.fake.release();
    await saving;
    expect(s.view.sheet).toBe("");
  });

  it("keeps unsent input per day", async () => {
    const s = await opened([taskA]);
    s.plan.intent = "A";
    navigate(s.app, "today", "2026-03-05");
    expect(s.plan.intent).toBe("");
    s.plan.intent = "B";
    navigate(s.app, "week");
    expect([s.view.day, s.plan.intent]).toEqual(["2026-03-05", "B"]);
    navigate(s.app, "today");
    expect([s.view.day, s.plan.intent]).toEqual(["2026-03-04", "A"]);
  });

  it("ignores navigation without a journal", async () => {
    const s = await start();
    navigate(s.app, "inbox");
    expect(s.view.page).toBe("today");
  });
});
