import { describe, expect, it } from "vitest";
import { anchoredBatch } from "./anchor";
import { anchorPath, kindFolders, type EntryRecord, type Kind } from "./entries";
import { testApp } from "../testApp";

const { app } = testApp();

const entry = (kind: Kind, name: string, fields: Record<string, string> = {}): EntryRecord => ({
  uid: name,
  $path: `${kindFolders[kind]}/${name}.md`,
  $kind: kind,
  $body: "",
  $hash: null,
  ...fields,
});
const anchor = (fields: Record<string, string> = {}) => ({ ...entry("season", "Начало"), ...fields });

// Today is Wednesday 2026-03-18; its Monday is the date in force while no anchor exists.
describe("a batch keyed by a season", () => {
  it.each<[string, EntryRecord[], EntryRecord[], string | undefined]>([
    ["a season goal, no anchor yet", [], [entry("goal", "g", { period: "Сезоны", date: "2026-03-16" })], "2026-03-16"],
    ["a season's entry, no anchor yet", [], [entry("season", "2026-03-16")], "2026-03-16"],
    ["a week goal needs none", [], [entry("goal", "g", { period: "Недели", date: "2026-03-16" })], undefined],
    ["a note needs none", [], [entry("note", "n")], undefined],
    ["an anchor on disk", [anchor({ date: "2026-01-05" })], [entry("season", "2026-03-02")], undefined],
    ["an anchor on disk without a date", [anchor()], [entry("season", "2026-03-16")], undefined],
    ["an archived anchor", [anchor({ archived: "yes" })], [entry("season", "2026-03-16")], undefined],
  ])("%s: the anchor added at %s", (_name, records, batch, date) => {
    const saved = anchoredBatch(app, records, batch, "2026-03-18");
    expect(saved.slice(0, batch.length)).toEqual(batch);
    const added = saved.slice(batch.length);
    expect(added.map((record) => [record.$path, record.date])).toEqual(date ? [[anchorPath, date]] : []);
  });

  it("that writes the anchor itself gets no second one", () => {
    const batch = [entry("season", "2026-03-16"), anchor({ date: "2026-03-16" })];
    expect(anchoredBatch(app, [], batch, "2026-03-18")).toEqual(batch);
  });
});
