import fc from "fast-check";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { EntryRecord } from "../entries";
import { entryFile } from "../fakeHost";
import { copiedPath, separateCopies } from "./copies";
import { answerConflict, conflictPiece } from "../conflict/conflict.svelte";
import { testApp } from "../../testApp";
import { openEditor } from "../editor/open";
import { openJournal } from "../open";

describe("a conflict copy's name", () => {
  it.each<[string, string | null]>([
    ["Дни/2027-01-03.sync-conflict-20270103-012321-TMPJSSE.md", "Дни/2027-01-03.md"],
    ["Дела/Купить молоко.sync-conflict-20270103-012321-AB12CDE.md", "Дела/Купить молоко.md"],
    ["Дни/2027-01-03.sync-conflict-20270103-012321-A.sync-conflict-20270104-000000-B.md", "Дни/2027-01-03.md"],
    ["Заметки/План (conflicted copy 2027-01-03 012321).md", "Заметки/План.md"],
    ["Заметки/План (Аня's conflicted copy 2027-01-03).md", "Заметки/План.md"],
    ["Дни/2027-01-03.md", null],
    ["Дни/2027-01-03.sync-conflict-2027013-012321-TMPJSSE.md", null],
    ["Дни/2027-01-03.sync-conflict-20270103-012321-.md", null],
    ["Дни/2027-01-03.sync-conflict-20270103-012321-tmpjsse.md", null],
    ["Заметки/План (copy).md", null],
    ["Заметки/.sync-conflict-20270103-012321-TMPJSSE.md", null],
  ])("%s is a copy of %s", (path, of) => {
    expect(copiedPath(path)).toBe(of);
  });
});

const entry = (path: string, uid: string): EntryRecord => ({ uid, $path: path, $kind: "day", $body: "", $hash: "h" });

describe("separating copies from entries", () => {
  it("takes a marked file of an entry that is there, and any further file of the same uid", () => {
    const day = entry("Дни/2027-01-03.md", "A");
    const marked = entry("Дни/2027-01-03.sync-conflict-20270103-012321-TMPJSSE.md", "B");
    const lone = entry("Дни/2027-01-04.sync-conflict-20270104-000000-TMPJSSE.md", "C");
    const twin = entry("Дела/b.md", "d");
    const first = entry("Дела/a.md", "D");
    const { entries, copies } = separateCopies([marked, day, lone, twin, first]);
    // A marked file whose entry is gone stays an entry, so its text is never hidden.
    expect(entries).toEqual([day, lone, first]);
    expect(copies).toEqual([
      { record: marked, of: day.$path },
      { record: twin, of: first.$path },
    ]);
  });
});

/** The rule as it reads: what separateCopies must give, however it gets there. */
function separatedPlainly(records: readonly EntryRecord[]) {
  const paths = new Set(records.map((record) => record.$path));
  const isMarked = (record: EntryRecord) => paths.has(copiedPath(record.$path) ?? "");
  const owner = (uid: string) =>
    records
      .filter((record) => !isMarked(record) && record.uid?.toUpperCase() === uid)
      .map((record) => record.$path)
      .sort()[0];
  const ofRecord = (record: EntryRecord) =>
    isMarked(record) ? copiedPath(record.$path)! : record.uid ? owner(record.uid.toUpperCase()) : undefined;
  return {
    entries: records.filter((record) => [undefined, record.$path].includes(ofRecord(record))),
    copies: records.flatMap((record) => {
      const of = ofRecord(record);
      return of !== undefined && of !== record.$path ? [{ record, of }] : [];
    }),
  };
}

describe("separating copies in any journal", () => {
  it("follows the rule for every mix of marked names, repeated uids and letter cases", () => {
    const name = fc.constantFrom("a", "b", "a.sync-conflict-20270103-012321-TMPJSSE", "b (conflicted copy 2027-01-03)");
    const one = fc.record({ name, folder: fc.constantFrom("Дни", "Дела"), uid: fc.constantFrom("", "x", "X", "y") });
    fc.assert(
      fc.property(fc.uniqueArray(one, { selector: (r) => `${r.folder}/${r.name}`, maxLength: 10 }), (picked) => {
        const records = picked.map((r) => entry(`${r.folder}/${r.name}.md`, r.uid));
        expect(separateCopies(records)).toEqual(separatedPlainly(records));
      }),
    );
  });
});

describe("a journal with a copy from another computer", () => {
  const day = entryFile("note", "План", {}, "моя");
  const copyPath = "Заметки/План.sync-conflict-20260304-101500-ABCDEFG.md";
  const copyText = day[1].replace("моя", "другая");

  async function opened() {
    const { app, fake } = testApp({ files: [day, [copyPath, copyText]] });
    await openJournal(app, "open");
    await vi.advanceTimersByTimeAsync(0);
    const { session, view, shown } = app;
    return { app, fake, session, view, shown, conflict: app.of(conflictPiece) };
  }

  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("holds the copy apart, keeps its text in the entry's history at once and says so", async () => {
    const s = await opened();
    expect(s.session.records.map((r) => r.$path)).toEqual([day[0]]);
    expect(s.session.copies.map((c) => [c.record.$path, c.of])).toEqual([[copyPath, day[0]]]);
    expect(s.session.conflicted.has(day[0])).toBe(true);
    expect(s.fake.calls.at(-1)).toEqual({
      cmd: "settle",
      args: { token: "T1", path: day[0], copy: copyPath, remove: false },
    });
    expect(s.fake.kept.get(day[0])).toEqual([copyText]);
    expect(s.shown(s.view.notice)).toBe("«План» изменена на двух компьютерах");
  });

  it.each<["mine" | "theirs", string]>([
    ["mine", "моя"],
    ["theirs", "другая"],
  ])("asks in the editor; %s keeps that text in the file and removes the copy", async (choice, body) => {
    const s = await opened();
    openEditor(s.app, s.session.records[0]);
    expect([s.conflict.open, s.conflict.heading, s.conflict.theirs?.$body]).toEqual([
      true,
      "Версия с другого компьютера",
      "другая",
    ]);
    answerConflict(s.app, choice);
    await vi.advanceTimersByTimeAsync(0);
    expect(s.fake.disk.has(copyPath)).toBe(false);
    expect(s.fake.disk.get(day[0])!.text).toBe(day[1].replace("моя", body));
    expect([s.session.copies, s.view.sheet, s.view.record?.$body]).toEqual([[], "edit", body]);
  });
});
