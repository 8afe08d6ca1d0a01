import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { parseEntry, type EntryRecord } from "../../foundation/entries";
import { entryFile } from "../../foundation/fakeHost";
import { testApp } from "../../testApp";
import { restartSlice } from "../../day/restart/restart.svelte";
import { resolveSlice } from "./sheetTexts.svelte";
import { openEditor } from "../../foundation/editor/open";
import { saveEditor } from "../../foundation/editor/save";
import { openJournal } from "../../foundation/open";
import { setPref } from "../../foundation/prefs.svelte";
import { undoLast } from "../../foundation/save";
import {
  moveToNextDay,
  openResolve,
  openTaskMenu,
  planHandoff,
  releaseToArchive,
  replacePriority,
  replaceWithFirstStep,
  rescheduleTask,
  returnToInbox,
  toggleDone,
  toggleStar,
} from "./actions";
import { Caches } from "../../foundation/caches";

const caches = new Caches();

const date = "2026-03-02";

/** An app in front of a fake host holding the files, with the journal open. */
async function opened(files: [string, string][]) {
  const { app, fake } = testApp({ files });
  setPref(app, "lang", "ru");
  await openJournal(app, "open");
  fake.calls.length = 0;
  const stored = (file: [string, string]) => app.session.records.find((record) => record.$path === file[0])!;
  const onDisk = (file: [string, string]) => parseEntry(caches, { path: file[0], ...fake.disk.get(file[0])! })!;
  const { session, view, shown } = app;
  const restart = app.of(restartSlice);
  return { app, fake, session, view, shown, restart, resolveTexts: app.of(resolveSlice), stored, onDisk };
}

const titles = (records: EntryRecord[]) => records.map((record) => record.title);

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2026, 2, 4, 10));
});
afterEach(() => vi.useRealTimers());

describe("starring within three priorities", () => {
  const done = { date, main: "yes", done: "yes" };
  const files = () => [entryFile("task", "p1", done), entryFile("task", "p2", done), entryFile("task", "p3", done)];

  it("swaps a done priority for a fourth star, and Undo gives both tasks back", async () => {
    const [p1, p2, p3] = files();
    const fourth = entryFile("task", "t", { date });
    const s = await opened([p1, p2, p3, fourth]);
    expect(await toggleStar(s.app, s.stored(fourth))).toBe(false);
    expect([s.view.sheet, s.view.record?.$path, s.fake.commands()]).toEqual(["replace", fourth[0], []]);
    expect(await replacePriority(s.app, s.stored(p2))).toBe(true);
    expect(s.view.sheet).toBe("");
    expect([p1, p2, p3, fourth].map((file) => s.onDisk(file).main ?? "")).toEqual(["yes", "", "yes", "yes"]);
    expect(await undoLast(s.app)).toBe(true);
    expect([p1, p2, p3, fourth].map((file) => s.onDisk(file).main ?? "")).toEqual(["yes", "yes", "yes", ""]);
  });

  it("stars and unstars with room, undoably", async () => {
    const [p1, p2] = files();
    const third = entryFile("task", "t", { date });
    const s = await opened([p1, p2, third]);
    expect(await toggleStar(s.app, s.stored(third))).toBe(true);
    expect([s.stored(third).main, s.view.undo.length]).toEqual(["yes", 1]);
    expect(await toggleStar(s.app, s.stored(p1))).toBe(true);
    expect(s.stored(p1).main).toBeUndefined();
  });
});

describe("the task menu", () => {
  it.each<[string, Record<string, string>, [string, string | undefined], string]>([
    ["counts the second move and opens the resolve sheet", { date, moves: "1" }, ["2026-03-03", "2"], "resolve"],
    ["moves a done task without counting", { date, moves: "1", done: "yes" }, ["2026-03-03", "1"], ""],
    ["dates an undated task tomorrow without counting", {}, ["2026-03-05", undefined], ""],
    ["reopens the review of a task moved twice in an earlier life", { moves: "2" }, ["2026-03-05", "2"], "resolve"],
  ])("«На следующий день» %s", async (_, fields, [movedTo, moves], sheet) => {
    const file = entryFile("task", "t", { main: "yes", ...fields });
    const s = await opened([file]);
    openTaskMenu(s.app, s.stored(file));
    expect(await moveToNextDay(s.app, s.view.record!)).toBe(true);
    const moved = s.onDisk(file);
    expect([moved.date, moved.moves, moved.main]).toEqual([movedTo, moves, undefined]);
    expect([s.view.sheet, s.view.undo.length]).toEqual([sheet, 1]);
    if (sheet) expect(s.view.record).toEqual(s.stored(file));
  });

  it("sends a task of today back to the Inbox and undoes it", async () => {
    const file = entryFile("task", "t", { date: "2026-03-04", main: "yes", done: "yes", project: "P", moves: "2" });
    const s = await opened([file]);
    openTaskMenu(s.app, s.stored(file));
    expect(await returnToInbox(s.app, s.view.record!)).toBe(true);
    expect([titles(s.session.inboxItems), s.view.sheet, s.stored(file).moves]).toEqual([["t"], "", "2"]);
    await undoLast(s.app);
    expect(s.onDisk(file)).toMatchObject({ date: "2026-03-04", main: "yes", done: "yes", project: "P" });
  });

  it("moves the task found by its path when a sync copy shares its uid, and nothing once it is gone", async () => {
    const original = entryFile("task", "a", { date });
    const copy: [string, string] = ["Дела/a (copy).md", original[1].replace('"a"', '"копия"')];
    const s = await opened([original, copy]);
    await rescheduleTask(s.app, s.stored(copy), "2026-03-06");
    expect([s.onDisk(original).date, s.onDisk(copy).date]).toEqual([date, "2026-03-06"]);
    const gone = { ...s.stored(original), $path: "Дела/gone.md" };
    s.fake.calls.length = 0;
    expect(await rescheduleTask(s.app, gone, "2026-03-07")).toBe(false);
    expect(s.fake.commands()).toEqual([]);
  });
});

describe("the resolve sheet", () => {
  const stuck = () => entryFile("task", "t", { title: "Отправить макет", date, moves: "3" });

  it.each([
    ["ru", "Передать: коллега — Отправить макет"],
    ["en", "Hand off to: коллега — Отправить макет"],
  ] as const)("plans a hand-off in the %s title and spends both texts", async (lang, title) => {
    const file = stuck();
    const s = await opened([file]);
    s.restart.agreement = "Позвонить Оле";
    s.resolveTexts.person = "старый текст";
    s.resolveTexts.step = "старый шаг";
    openResolve(s.app, s.stored(file));
    expect([s.view.sheet, s.resolveTexts.person, s.resolveTexts.step]).toEqual(["resolve", "", ""]);
    setPref(s.app, "lang", lang);
    s.resolveTexts.person = "коллега";
    expect(await planHandoff(s.app)).toBe(true);
    expect(s.onDisk(file)).toMatchObject({ title });
    expect([s.onDisk(file).moves, s.view.sheet, s.resolveTexts.person, s.view.undo.length]).toEqual([
      undefined,
      "",
      "",
      1,
    ]);
    // The restart page's commitment is a value of its own: neither opening nor the hand-off touch it.
    expect(s.restart.agreement).toBe("Позвонить Оле");
  });

  it("replaces the task with its first step, and writes nothing for a blank step", async () => {
    const file = stuck();
    const s = await opened([file]);
    openResolve(s.app, s.stored(file));
    s.resolveTexts.step = "  ";
    expect([await replaceWithFirstStep(s.app), s.fake.commands(), s.view.sheet]).toEqual([false, [], "resolve"]);
    s.resolveTexts.step = "Открыть файл";
    expect(await replaceWithFirstStep(s.app)).toBe(true);
    expect(s.onDisk(file)).toMatchObject({ title: "Открыть файл", $body: "Отправить макет\n" });
  });

  it("lets the task go to the archive, undoably", async () => {
    const file = stuck();
    const s = await opened([file]);
    openResolve(s.app, s.stored(file));
    expect(await releaseToArchive(s.app)).toBe(true);
    expect([s.onDisk(file).archived, s.session.activeTasks.length, s.view.undo.length]).toEqual(["yes", 0, 1]);
  });

  it("opens after the editor saves a task now moved twice", async () => {
    const file = entryFile("task", "t", { date, moves: "1" });
    const s = await opened([file]);
    openEditor(s.app, s.stored(file));
    s.view.record!.date = "2026-03-09";
    await saveEditor(s.app);
    expect([s.view.sheet, s.view.record?.moves]).toEqual(["resolve", "2"]);
  });
});

describe("a failed action", () => {
  it("started from a row shows its error as the notice and offers no undo", async () => {
    const file = entryFile("task", "t", { date });
    const s = await opened([file]);
    s.fake.state.failWrite = "No space left on device (os error 28)";
    expect(await toggleDone(s.app, s.stored(file))).toBe(false);
    expect([s.shown(s.view.notice), s.view.undo]).toEqual(["No space left on device (os error 28)", []]);
  });
});
