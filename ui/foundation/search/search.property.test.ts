import fc from "fast-check";
import { describe, expect, it } from "vitest";
import type { EntryRecord } from "../entries";
import { SearchCache, searchEntries } from "./search";

// One instance's searches, carried over from test to test as the page carries them.
const cache = new SearchCache();

// Letters whose case mappings are uneven (İ lowers to two code units, ß has no capital in
// lowering, Σ has two small forms), so the narrowing from one query to the next is tested where
// it could go wrong; and letters at the edges of the compact form's kinds of code.
const letters = fc.constantFrom(..."aAбБİiıßΣσς ёЯяџѠé\u007f—".split(""));
const words = fc.array(letters, { maxLength: 6 }).map((chars) => chars.join(""));

function reference(records: readonly EntryRecord[], search: string): EntryRecord[] {
  const query = search.trim().toLowerCase();
  if (!query) return [];
  return records
    .filter((record) =>
      [record.title, record.$body, record.date, record.review, record.toSelf, record.person]
        .map((value) => value ?? "")
        .join(" ")
        .toLowerCase()
        .includes(query),
    )
    .slice(0, 100);
}

describe("search as the user types", () => {
  it("answers for every query what a search from scratch would, whatever was typed before", () => {
    const journal = fc
      .array(fc.record({ title: words, $body: words, person: words }), { minLength: 120, maxLength: 260 })
      .map((list) =>
        list.map((fields, index): EntryRecord => ({
          ...fields,
          $kind: "note",
          $path: `Заметки/${index}.md`,
          $hash: null,
        })),
      );
    fc.assert(
      fc.property(journal, fc.array(words, { minLength: 1, maxLength: 8 }), (records, typed) => {
        // Each query grows, shrinks or changes the last, as keys typed and erased do.
        let query = "";
        for (const part of typed) {
          query = part.length % 2 ? query + part : part;
          expect(searchEntries(cache, records, query)).toEqual(reference(records, query));
        }
      }),
      { numRuns: 300 },
    );
  });
});
