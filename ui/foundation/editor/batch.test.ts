import { describe, expect, it } from "vitest";
import type { EntryRecord, Kind } from "../entries";
import { editedRecord, editorBatch } from "./batch";

function entry(kind: Kind, fields: Record<string, string> = {}): EntryRecord {
  return { uid: "A", title: "Письмо", ...fields, $kind: kind, $path: `${kind}/A.md`, $body: "", $hash: "h1" };
}

const keys = { week: "2026-03-02", season: "2026-02-23", year: "2026" };
const noGoal = { text: "", kind: "season" as const, keys };

describe("saving a task from the editor", () => {
  const stored = entry("task", { date: "2026-03-02", main: "yes", moves: "1" });
  it.each<[string, EntryRecord | undefined, Record<string, string>, Record<string, string>]>([
    [
      "moved later: one move more, star cleared",
      stored,
      { date: "2026-03-05" },
      { date: "2026-03-05", moves: "2", main: "" },
    ],
    [
      "moved earlier: no move, star cleared",
      stored,
      { date: "2026-03-01" },
      { date: "2026-03-01", moves: "1", main: "" },
    ],
    ["date cleared: no move, star cleared", stored, { date: "" }, { date: "", moves: "1", main: "" }],
    ["same date: the star stays", stored, {}, { date: "2026-03-02", moves: "1", main: "yes" }],
    ["done and moved later: not counted", { ...stored, done: "yes" }, { date: "2026-03-09" }, { moves: "1", main: "" }],
    ["never moved before", entry("task", { date: "2026-03-02" }), { date: "2026-03-03" }, { moves: "1", main: "" }],
    ["a hand-mangled count starts again", { ...stored, moves: "many" }, { date: "2026-03-03" }, { moves: "1" }],
    ["new, undated, starred: star cleared", undefined, { main: "yes" }, { main: "" }],
    ["new and dated: nothing counted", undefined, { date: "2026-03-04", main: "yes" }, { main: "yes" }],
  ])("%s", (_name, stored, edit, expected) => {
    const sheet = { ...(stored ?? entry("task")), ...edit };
    expect(editedRecord(sheet, stored, "")).toMatchObject(expected);
  });

  it("moving a task back does not lower the count taken when it moved forward", () => {
    const moved = editedRecord({ ...stored, date: "2026-03-05" }, stored, "")!;
    const back = editedRecord({ ...moved, date: "2026-03-02" }, moved, "")!;
    expect([moved.moves, back.moves]).toEqual(["2", "2"]);
  });
});

describe("saving other kinds", () => {
  it.each<[string, EntryRecord, string, Record<string, string>]>([
    ["a day takes the stop time", entry("day", { title: "2026-03-02" }), "18:00", { stop: "1080" }],
    ["a cleared stop field removes the stop", entry("day", { title: "2026-03-02", stop: "1080" }), "", { stop: "" }],
    ["other kinds keep their stop field", entry("note", { stop: "5" }), "18:00", { stop: "5" }],
  ])("%s", (_name, sheet, stop, expected) => {
    expect(editedRecord(sheet, sheet, stop)).toMatchObject(expected);
  });

  it.each(["", "   \n"])("refuses a blank title %j", (title) => {
    expect(editorBatch(entry("note", { title }), undefined, "", noGoal)).toBeNull();
  });

  it("writes a project's new goal first and links it", () => {
    const batch = editorBatch(entry("project"), undefined, "", { text: "  Пять пирогов ", kind: "week", keys })!;
    expect(batch).toHaveLength(2);
    const [goal, project] = batch;
    expect(goal).toMatchObject({ $kind: "goal", title: "Пять пирогов", period: "Недели", date: "2026-03-02" });
    expect(project.goal).toBe(goal.uid);
  });

  it.each<[string, EntryRecord, string]>([
    ["a project without goal text", entry("project"), "  "],
    ["a note with goal text", entry("note"), "Цель"],
  ])("%s saves the record alone", (_name, sheet, text) => {
    expect(editorBatch(sheet, sheet, "", { text, kind: "season", keys })).toEqual([sheet]);
  });
});
