import { describe, expect, it } from "vitest";
import type { EntryRecord } from "../../foundation/entries";
import { placedRows } from "./places";
import { task } from "./testTasks";

const [a, b, c, d] = ["a", "b", "c", "d"].map((name) => task(name, { date: "2026-03-02" }));
const aDone = { ...a, done: "yes" };
const paths = (...records: EntryRecord[]) => records.map((record) => record.$path);

interface Case {
  name: string;
  /** the list's tasks as the journal now sorts them */
  tasks: EntryRecord[];
  /** what the list showed at the first click, if the lists hold */
  held?: EntryRecord[];
  heldElsewhere?: EntryRecord[];
  /** tasks no longer in the journal */
  gone?: EntryRecord[];
  /** each row's title and whether it is leaving */
  rows: [string, boolean][];
}

describe("the rows of a task list", () => {
  it.each<Case>([
    {
      name: "not held, the tasks in their order",
      tasks: [b, a, c],
      rows: [
        ["b", false],
        ["a", false],
        ["c", false],
      ],
    },
    {
      name: "not held, less a task another list still holds",
      tasks: [a, b, c],
      heldElsewhere: [b],
      rows: [
        ["a", false],
        ["c", false],
      ],
    },
    {
      name: "held, a task ticked done keeps its place",
      tasks: [b, c, aDone],
      held: [a, b, c],
      rows: [
        ["a", false],
        ["b", false],
        ["c", false],
      ],
    },
    {
      name: "held, a task starred into the other list stays, leaving",
      tasks: [b, c],
      held: [a, b, c],
      rows: [
        ["a", true],
        ["b", false],
        ["c", false],
      ],
    },
    {
      name: "held, a task new to the list comes last",
      tasks: [d, a, b],
      held: [a, b],
      rows: [
        ["a", false],
        ["b", false],
        ["d", false],
      ],
    },
    {
      name: "held, a task come from a list that holds it waits there",
      tasks: [d, a, b],
      held: [a, b],
      heldElsewhere: [d],
      rows: [
        ["a", false],
        ["b", false],
      ],
    },
    {
      name: "held, a task gone from the journal goes",
      tasks: [a, c],
      held: [a, b, c],
      gone: [b],
      rows: [
        ["a", false],
        ["c", false],
      ],
    },
  ])("$name", ({ tasks, held, heldElsewhere = [], gone = [], rows }) => {
    const journal = new Map([a, b, c, d].filter((record) => !gone.includes(record)).map((r) => [r.$path, r]));
    const placed = placedRows(tasks, held && paths(...held), new Set(paths(...heldElsewhere)), (path) =>
      journal.get(path),
    );
    expect(placed.map((row) => [row.task.title, row.leaving])).toEqual(rows);
  });

  it("shows each held task as the journal has it now", () => {
    const [row] = placedRows([b, aDone], paths(a, b), new Set(), () => undefined);
    expect(row.task).toBe(aDone);
  });
});
