import { describe, expect, it } from "vitest";
import { entryFile } from "./fakeHost";
import type { File } from "./entries";
import type { Listing } from "./host";
import { applyDifference, isSkip, listedOf, presentOf, skipsOf, type Listed } from "./listed";
import { Caches } from "./caches";

const caches = new Caches();

const files: Listing[] = [
  ...[entryFile("note", "a"), entryFile("note", "b"), entryFile("note", "c")].map(([path, text], i) => ({
    path,
    text,
    hash: `h${i}`,
  })),
  { path: "Заметки/broken.md", text: "plain text", hash: "h3" },
  { path: "Заметки/Встреча: итоги.md", skip: "name" },
];
const pathOf = (item: Listed["records"][number]) => (isSkip(item) ? `skip ${item.$skip} ${item.path}` : item.$path);
const base = listedOf(caches, "T", 7, files, []);

describe("a listing and the difference from it", () => {
  it("keeps what does not parse and what the host skipped in their places, with why", () => {
    expect(base.records.map(pathOf)).toEqual([
      "Заметки/a.md",
      "Заметки/b.md",
      "Заметки/c.md",
      "skip format Заметки/broken.md",
      "skip name Заметки/Встреча: итоги.md",
    ]);
    expect(presentOf(base)).toHaveLength(3);
    expect(skipsOf(base).map((skip) => skip.path)).toEqual(["Заметки/broken.md", "Заметки/Встреча: итоги.md"]);
  });

  it("takes runs from the base and keeps the records held for unchanged hashes", () => {
    const held = presentOf(base);
    const changed: File = { path: files[1].path, text: entryFile("note", "b", {}, "new")[1], hash: "h9" };
    const next = applyDifference(caches, base, "T", { listing: 8, entries: [[2, 2], changed, [0, 1]] }, held)!;
    expect(next.id).toBe(8);
    expect(next.records[0]).toBe(held[2]);
    expect(pathOf(next.records[1])).toBe("skip format Заметки/broken.md");
    expect(next.records[2]).toMatchObject({ $body: "new" });
    expect(next.records[3]).toBe(held[0]);
    // A file read afresh whose hash the held record already has is not parsed again.
    const echoed = applyDifference(caches, base, "T", { listing: 9, entries: [files[0]] }, held)!;
    expect(echoed.records[0]).toBe(held[0]);
  });

  it.each<[string, [number, number]]>([
    ["past the end", [4, 2]],
    ["before the start", [-1, 1]],
  ])("refuses a run %s of the base", (_name, run) => {
    expect(applyDifference(caches, base, "T", { listing: 8, entries: [run] }, [])).toBeNull();
    expect(applyDifference(caches, null, "T", { listing: 8, entries: [[0, 1]] }, [])).toBeNull();
  });
});
