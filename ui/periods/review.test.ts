import { describe, expect, it } from "vitest";
import { namedEntry, type EntryRecord } from "../foundation/entries";
import { record } from "../common/fakeJournal";
import { answersOf, joinedAnswers, reviewBatch } from "./review";
import { Caches } from "../foundation/caches";

const caches = new Caches();

const answers = ["Пирог", "", "  ", "Закончить макет", "Меньше списков"];

/** Saves the review as the sheet does: answers taken from the week as it was when opened. */
function save(records: EntryRecord[], week: EntryRecord, given: string[]) {
  return reviewBatch(caches, records, week, given, joinedAnswers(answersOf(week)));
}

describe("saving the weekly review", () => {
  it("stores the answers as typed, joins those given and hands the outcome to a next week not yet written", () => {
    const week = namedEntry(caches, [], "week", "2026-03-02");
    const [saved, next] = save([], week, answers);
    expect(saved).toMatchObject({
      $path: "Недели/2026-03-02.md",
      bright: "Пирог",
      agreements: "",
      release: "  ",
      outcome: "Закончить макет",
      simplify: "Меньше списков",
      review: "Пирог · Закончить макет · Меньше списков",
    });
    expect(next).toMatchObject({
      $path: "Недели/2026-03-09.md",
      $hash: null,
      title: "2026-03-09",
      previous: "Закончить макет",
    });
  });

  it("hands the outcome on across the year's end", () => {
    const [, next] = save([], namedEntry(caches, [], "week", "2026-12-28"), answers);
    expect(next.$path).toBe("Недели/2027-01-04.md");
  });

  it.each<[string, EntryRecord[], string[], string[], string | undefined]>([
    [
      "an empty outcome and no next week: no file for it",
      [],
      ["", "", "", "", ""],
      ["Недели/2026-03-02.md"],
      undefined,
    ],
    [
      "an outcome the next week holds already: written once",
      [record("week", "2026-03-09", { previous: "Закончить макет" })],
      answers,
      ["Недели/2026-03-02.md"],
      undefined,
    ],
    [
      "an empty outcome clears the next week's previous",
      [record("week", "2026-03-09", { previous: "Старое" })],
      ["", "", "", " ", ""],
      ["Недели/2026-03-02.md", "Недели/2026-03-09.md"],
      "",
    ],
  ])("%s", (_name, records, given, paths, previous) => {
    const batch = save(records, namedEntry(caches, records, "week", "2026-03-02"), given);
    expect(batch.map((entry) => entry.$path)).toEqual(paths);
    expect(batch[1]?.previous).toBe(previous);
  });

  it("saving twice with the same outcome writes the next week only the first time", () => {
    const first = save([], namedEntry(caches, [], "week", "2026-03-02"), answers);
    const stored = first.map((entry) => ({ ...entry, $hash: "h" }));
    expect(save(stored, stored[0], answers)).toHaveLength(1);
  });

  it("keeps blank answers as typed, but empties the reflection and hands on no outcome when none says anything", () => {
    const week = record("week", "2026-03-02", { bright: "Пирог", outcome: "Макет", review: "Пирог · Макет" });
    const records = [week, record("week", "2026-03-09", { previous: "Макет" })];
    const [saved, next] = save(records, week, ["", " \n ", "", " ", "\t"]);
    expect(saved).toMatchObject({ bright: "", agreements: " \n ", outcome: " ", simplify: "\t", review: "" });
    expect(next).toMatchObject({ $path: "Недели/2026-03-09.md", previous: "" });
  });

  it.each<[string, Partial<EntryRecord>, string]>([
    ["a reflection the review wrote follows the new answers", { bright: "Пирог", review: "Пирог" }, "Торт"],
    ["an empty reflection takes the answers", { bright: "Пирог" }, "Торт"],
    ["a reflection typed in the editor stays", { bright: "Пирог", review: "Хорошая неделя" }, "Хорошая неделя"],
    ["a typed reflection stays when the answers empty", { review: "Своими словами" }, "Своими словами"],
  ])("%s", (_name, fields, review) => {
    const week = record("week", "2026-03-02", fields);
    const [saved] = save([], week, ["Торт", "", "", "", ""]);
    expect(saved.review).toBe(review);
  });
});
