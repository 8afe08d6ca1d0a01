import { describe, expect, it } from "vitest";
import type { EntryRecord } from "../../foundation/entries";
import { taskDetails } from "./row";
import { task } from "./testTasks";
import { testApp } from "../../testApp";

const { app } = testApp();

const project: EntryRecord = { ...task("p"), title: "Ремонт", $path: "Проекты/p.md", $kind: "project" };

describe("the small line of a task row", () => {
  it.each<[string, Record<string, string>, EntryRecord[], string]>([
    [
      "project, person and minutes",
      { project: project.uid!, person: "Аня", minutes: "30" },
      [project],
      "Ремонт · Аня · 30 мин",
    ],
    ["only the minutes", { minutes: "45" }, [project], "45 мин"],
    ["no project name for a project that is not active", { project: project.uid!, person: "Аня" }, [], "Аня"],
    ["nothing without project, person and minutes", {}, [project], ""],
  ])("shows %s", (_, fields, projects, line) => {
    expect(taskDetails(app, task("t", fields), projects)).toBe(line);
  });
});
