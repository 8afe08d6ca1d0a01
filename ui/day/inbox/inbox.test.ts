import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { parseEntry, type EntryRecord } from "../../foundation/entries";
import { entryFile } from "../../foundation/fakeHost";
import { openedJournal } from "../fakeJournal";
import { Caches } from "../../foundation/caches";
import { navigate } from "../../foundation/navigation";
import { undoLast } from "../../foundation/save";
import { openSheet } from "../../foundation/view.svelte";
import { capture } from "./capture";
import { letGo, toNotes, toToday } from "./process";

const caches = new Caches();

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2026, 2, 4, 10));
});
afterEach(() => vi.useRealTimers());

async function inboxJournal(files: [string, string][] = []) {
  const s = await openedJournal(files);
  const modules = {
    ...s,
  };
  s.fake.calls.length = 0;
  const onDisk = (path: string) => parseEntry(caches, { path, ...s.fake.disk.get(path)! })!;
  const newFiles = () => [...s.fake.disk.keys()].filter((path) => !files.some(([known]) => known === path));
  return { ...modules, onDisk, newFiles };
}

describe("capturing a thought", () => {
  it.each(["quick", "capture"] as const)(
    "from the %s field writes only uid, the trimmed title and created",
    async (field) => {
      const s = await inboxJournal();
      s.inbox[field] = "  Купить хлеб \n";
      await expect(capture(s.app, field)).resolves.toBe(true);
      const [path] = s.newFiles();
      const uid = /^Дела\/(.+)\.md$/.exec(path)![1];
      expect(s.fake.disk.get(path)!.text).toBe(
        `---\nlumethday: 1\ncreated: "2026-03-04"\ntitle: "Купить хлеб"\nuid: "${uid}"\n---\n`,
      );
      expect([s.inbox[field], s.session.inboxItems.map((item) => item.title), s.view.undo]).toEqual([
        "",
        ["Купить хлеб"],
        [],
      ]);
    },
  );

  it("saves nothing for a blank thought, and keeps the text when the save fails", async () => {
    const s = await inboxJournal();
    s.inbox.quick = "   ";
    await expect(capture(s.app, "quick")).resolves.toBe(false);
    expect(s.fake.commands()).toEqual([]);
    openSheet(s.app, "quick");
    s.inbox.quick = "Идея";
    vi.spyOn(s.fake.host, "invoke").mockRejectedValueOnce("failed to persist temporary file: no space left");
    await expect(capture(s.app, "quick")).resolves.toBe(false);
    expect([s.inbox.quick, s.view.sheet, s.view.error]).toEqual(["Идея", "quick", expect.anything()]);
  });
});

describe("the processing box", () => {
  const item = entryFile("task", "i", { title: "Прочитать статью", created: "2026-02-20", moves: "1" }, "ссылка\n");
  const stored = (s: Awaited<ReturnType<typeof inboxJournal>>): EntryRecord => s.session.inboxItems[0];

  it("sends the item to the real today while another day is in view, without counting a move", async () => {
    const s = await inboxJournal([item]);
    navigate(s.app, "today", "2026-03-09");
    await expect(toToday(s.app, stored(s))).resolves.toBe(true);
    expect(s.onDisk(item[0])).toMatchObject({ date: "2026-03-04", moves: "1" });
    expect([s.session.inboxItems, s.view.undo.length]).toEqual([[], 1]);
  });

  it("turns the item into a note with its body and archives the task, in one batch not undoable", async () => {
    const s = await inboxJournal([item]);
    await expect(toNotes(s.app, stored(s))).resolves.toBe(true);
    const [notePath] = s.newFiles();
    expect(notePath).toMatch(/^Заметки\/[0-9A-F-]{36}\.md$/);
    expect(s.onDisk(notePath)).toMatchObject({ title: "Прочитать статью", created: "2026-03-04", $body: "ссылка\n" });
    expect(s.onDisk(item[0])).toMatchObject({ archived: "yes", title: "Прочитать статью" });
    expect(s.fake.commands()).toEqual(["write"]);
    expect([s.session.inboxItems, s.view.undo]).toEqual([[], []]);
  });

  it("lets the item go, and the notice's undo brings it back to the Inbox", async () => {
    const s = await inboxJournal([item]);
    await expect(letGo(s.app, stored(s))).resolves.toBe(true);
    expect(s.session.inboxItems).toEqual([]);
    await expect(undoLast(s.app)).resolves.toBe(true);
    expect(s.session.inboxItems.map((entry) => entry.title)).toEqual(["Прочитать статью"]);
    expect(s.onDisk(item[0]).archived).toBeUndefined();
  });
});
