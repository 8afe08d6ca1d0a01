import { describe, expect, it } from "vitest";
import type { EntryRecord, Kind } from "../entries";
import { notesOf } from "../collections";
import { importedNote } from "./notes";

function entry(name: string, kind: Kind, fields: Record<string, string> = {}): EntryRecord {
  return { uid: name, ...fields, $kind: kind, $path: `${kind}/${name}.md`, $body: "тело", $hash: "h" };
}

describe("the notes page list", () => {
  it.each<[string, EntryRecord, boolean]>([
    ["a note", entry("n", "note"), true],
    ["a day with only an intention", entry("d1", "day"), false],
    ["a day with a review", entry("d2", "day", { review: "хороший день" }), true],
    ["a day with a note to self", entry("d3", "day", { toSelf: "начать с письма" }), true],
    ["a task", entry("t", "task", { review: "x" }), false],
    ["a week with a review", entry("w", "week", { review: "x" }), false],
  ])("%s: listed %s", (_name, record, listed) => {
    expect(notesOf([record])).toEqual(listed ? [record] : []);
  });

  it("orders by creation date, newest first; equal dates keep journal order and undated come last", () => {
    const undated = entry("undated", "note");
    const older = entry("older", "note", { created: "2026-02-01" });
    const first = entry("first", "note", { created: "2026-03-01" });
    const second = entry("second", "day", { created: "2026-03-01", review: "r" });
    const newest = entry("newest", "note", { created: "2026-03-04" });
    const order = notesOf([undated, older, first, second, newest]).map((record) => record.uid);
    expect(order).toEqual(["newest", "first", "second", "older", "undated"]);
  });
});

describe("an imported Markdown file", () => {
  it.each([
    ["Идеи.md", "Идеи"],
    ["Идеи.MD", "Идеи"],
    ["list.Md", "list"],
    ["plan.md.md", "plan.md"],
    ["notes.txt", "notes.txt"],
    ["md", "md"],
  ])("%s is titled %s", (fileName, title) => {
    const note = importedNote(fileName, "# Текст\nвторая строка");
    expect(note).toMatchObject({ title, $kind: "note", $body: "# Текст\nвторая строка", $hash: null });
    expect(note.$path).toBe(`Заметки/${note.uid}.md`);
  });
});
