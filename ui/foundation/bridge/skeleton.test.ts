import { describe, expect, it } from "vitest";
import { parseSliced } from "./skeleton";

const noPause = () => Promise.resolve();
const encode = (value: unknown, space?: number) => new TextEncoder().encode(JSON.stringify(value, null, space));

// Names that look like the JSON around them once their quotes are forgotten.
const awkward = ['a],"b":[', 'c\\"},{', "\\", '"', "д, [1]", "x".repeat(300)];

describe("a listing's JSON parsed in slices", () => {
  const many = Array.from({ length: 4000 }, (_, i) => ({ path: `${awkward[i % awkward.length]}${i}`, bytes: i }));
  const cases: [string, unknown][] = [
    ["an array of records", [{ path: awkward[0], bytes: 1 }, [0, 3], { path: "b", skip: "utf8" }]],
    ["an object holding lists and plain values", { files: [{ path: awkward[1], bytes: 2 }], listing: 3, path: "/д" }],
    ["a difference with runs", { listing: 7, entries: [[0, 4], { path: awkward[2], bytes: 0, hash: null }, [9, 1]] }],
    ["empty lists", { files: [], listing: 1, extra: [] }],
    ["a list long enough to be parsed in several pieces", { listing: 2, entries: many }],
    ["a long array of records", many],
  ];
  it.each(cases)("%s reads as JSON.parse reads it", async (_, value) => {
    for (const space of [undefined, 2])
      expect(await parseSliced(encode(value, space), noPause, (element) => element)).toEqual(value);
  });

  it("hands every element of the lists, in order, to the caller", async () => {
    const seen: unknown[] = [];
    const value = { listing: 1, entries: many.slice(0, 3000), more: [[1, 2]] };
    const parsed = (await parseSliced(encode(value), noPause, (element) => (seen.push(element), "taken"))) as {
      entries: unknown[];
    };
    expect(seen).toEqual([...value.entries, [1, 2]]);
    expect(parsed.entries.every((element) => element === "taken")).toBe(true);
  });
});
