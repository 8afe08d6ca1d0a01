// A project saved from the editor with a goal made beside it, as the limits take the batch.
import { describe, expect, it } from "vitest";
import { editorBatch } from "../foundation/editor/batch";
import { checkLimits } from "../foundation/limits";
import { record } from "../common/fakeJournal";
import type { EntryRecord } from "../foundation/entries";
import { Caches } from "../foundation/caches";

const caches = new Caches();

const keys = { week: "2026-03-02", season: "2026-02-23", year: "2026" };
const projects = (count: number) => Array.from({ length: count }, (_, i) => record("project", `p${i}`));
const seasonGoals = (count: number) =>
  Array.from({ length: count }, (_, i) => record("goal", `g${i}`, { period: "Сезоны", date: keys.season }));
const newProject = () => ({ ...record("project", "new"), $hash: null });

function saved(records: EntryRecord[], sheet: EntryRecord, text: string, kind: "week" | "season" | "year") {
  const batch = editorBatch(
    sheet,
    records.find((entry) => entry.$path === sheet.$path),
    "",
    { text, kind, keys },
  )!;
  return { batch, refusal: checkLimits(caches, records, batch) };
}

describe("a project with a new goal", () => {
  it.each<[string, EntryRecord[], "week" | "season" | "year", string | undefined]>([
    [
      "a fourth goal for the season is refused before a sixth project",
      [...projects(5), ...seasonGoals(3)],
      "season",
      "На сезон можно выбрать до трёх целей.",
    ],
    ["with three season goals a year goal passes", [...projects(4), ...seasonGoals(3)], "year", undefined],
    ["a sixth project is refused with its goal", projects(5), "week", "Уже пять активных проектов"],
    ["a fifth project passes", projects(4), "season", undefined],
  ])("%s", (_name, records, kind, refusal) => {
    const result = saved(records, newProject(), "Пять пирогов", kind);
    expect(result.refusal).toBe(refusal);
    expect(result.batch.map((entry) => entry.$kind)).toEqual(["goal", "project"]);
  });

  it("with six active projects on disk, even renaming one is refused until one is archived", () => {
    const records = projects(6);
    expect(saved(records, { ...records[2], title: "Другое имя" }, "", "season").refusal).toBe(
      "Уже пять активных проектов",
    );
    expect(checkLimits(caches, records, [{ ...records[0], archived: "yes" }])).toBeUndefined();
    // A goal saved alone touches no project, so six on disk do not stand in its way.
    expect(
      checkLimits(
        caches,
        [...records, ...seasonGoals(2)],
        seasonGoals(1).map((goal) => ({ ...goal, uid: "new", $path: "Цели/new.md" })),
      ),
    ).toBeUndefined();
    expect(
      checkLimits(caches, [{ ...records[0], archived: "yes" }, ...records.slice(1)], [{ ...records[2], title: "x" }]),
    ).toBeUndefined();
  });
});
