import { describe, expect, it } from "vitest";
import type { EntryRecord } from "./entries";
import { count, flag } from "./fields";

const task = (fields: Record<string, string>) =>
  ({ $path: "Дела/x.md", $kind: "task", $body: "", $hash: null, ...fields }) as EntryRecord;

describe("reading stored fields", () => {
  it.each([
    ["yes", true],
    ["", false],
    ["Yes", false],
    ["true", false],
  ])("a flag stored as %j is %s", (stored, set) => {
    expect(flag(task({ done: stored }), "done")).toBe(set);
  });

  it.each([
    ["3", 3],
    [" 12 ", 12],
    ["", 0],
    ["two", 0],
    ["2.5", 0],
    ["-1", 0],
    ["1e3", 0],
  ])("a count stored as %j reads %d", (stored, value) => {
    expect(count(task({ moves: stored }), "moves")).toBe(value);
  });
});
