import fc from "fast-check";
import { describe, expect, it, vi } from "vitest";
import type { EntryRecord, Kind } from "../entries";
import { preview } from "./rows";
import { prepareSearch, SearchCache, searchEntries } from "./search";

// One instance's searches, carried over from test to test as the page carries them.
const cache = new SearchCache();

let count = 0;
function entry(kind: Kind, fields: Record<string, string> = {}, body = ""): EntryRecord {
  return { uid: `u${++count}`, ...fields, $kind: kind, $path: `${kind}/${count}.md`, $body: body, $hash: "h" };
}

const shopping = entry("note", { title: "Покупки" }, "Купить Яблоки и корицу");
const archived = entry("note", { title: "Старое", archived: "yes" }, "яблоки прошлой осени");
const task = entry("task", { title: "Позвонить", date: "2026-03-02", person: "Ане" });
const day = entry("day", { title: "2026-03-02", review: "Тихий вечер", toSelf: "Начать с письма" });
const records = [shopping, archived, task, day];

describe("searchEntries", () => {
  it.each<[string, string, EntryRecord[]]>([
    ["only spaces", "   \t ", []],
    ["the empty text", "", []],
    ["a lower-case word in a capitalised body, archived notes too", "яблоки", [shopping, archived]],
    ["upper case against lower-case text", "КОРИЦУ", [shopping]],
    ["spaces around the query", "  покупки ", [shopping]],
    ["a date: the tasks of that day and the day itself", "2026-03-02", [task, day]],
    ["the person a task is promised to", "ане", [task]],
    ["a day's review", "тихий", [day]],
    ["a day's note to self", "с письма", [day]],
    ["text across two fields", "покупки купить", [shopping]],
    ["no match", "груши", []],
  ])("%s", (_name, query, expected) => {
    expect(searchEntries(cache, records, query)).toEqual(expected);
  });

  it("stops at the 100th match, in record order", () => {
    const many = Array.from({ length: 101 }, (_, index) => entry("note", { title: `Заметка ${index}` }));
    const found = searchEntries(cache, many, "заметка");
    expect(found).toHaveLength(100);
    expect(found.at(-1)).toBe(many[99]);
  });

  it("searches a changed entry by its new text", () => {
    expect(searchEntries(cache, [shopping], "груши")).toEqual([]);
    const changed = { ...shopping, $body: "Груши" };
    expect(searchEntries(cache, [changed], "груши")).toEqual([changed]);
  });
});

describe("searching key by key", () => {
  it("narrows each longer query to the last matches and still finds what a fresh search finds", () => {
    const many = Array.from({ length: 300 }, (_, i) => entry("note", { title: `запись ${i}` }, i % 7 ? "" : "редкое"));
    for (const query of ["р", "ре", "ред", "редк", "ре", "з", "запись 1"]) {
      const fresh = many
        .filter((record) => `${record.title} ${record.$body}`.toLowerCase().includes(query))
        .slice(0, 100);
      expect(searchEntries(cache, many, query)).toEqual(fresh);
    }
  });

  it("finds what a fresh search finds for any texts and any sequence of keys", () => {
    const text = fc.string({ unit: fc.constantFrom("а", "б", "А", " "), maxLength: 6 });
    fc.assert(
      fc.property(
        fc.array(text, { minLength: 150, maxLength: 400 }),
        fc.array(text, { minLength: 1, maxLength: 8 }),
        (titles, keys) => {
          const journal = titles.map((title) => entry("note", { title }));
          for (const typed of keys) {
            const query = typed.trim().toLowerCase();
            const fresh = query
              ? journal.filter((record) => `${record.title} `.toLowerCase().includes(query)).slice(0, 100)
              : [];
            expect(searchEntries(cache, journal, typed)).toEqual(fresh);
          }
        },
      ),
      { numRuns: 300 },
    );
  });

  it("reads the texts prepared for the list in idle time, and never those of an earlier list", () => {
    vi.useFakeTimers();
    try {
      const many = Array.from({ length: 4500 }, (_, i) => entry("note", { title: `запись ${i}` }));
      prepareSearch(cache, many);
      vi.runAllTimers();
      expect(searchEntries(cache, many, "запись 4499")).toEqual([many[4499]]);
      const edited = [...many.slice(0, -1), { ...many[4499], title: "другая" }];
      expect(searchEntries(cache, edited, "запись 4499")).toEqual([]);
      expect(searchEntries(cache, edited, "другая")).toEqual([edited[4499]]);
    } finally {
      vi.useRealTimers();
    }
  });

  it("starts afresh when the records change", () => {
    expect(searchEntries(cache, records, "ябл")).toEqual([shopping, archived]);
    const edited = { ...shopping, $body: "Купить груши" };
    expect(searchEntries(cache, [edited, archived, task, day], "ябло")).toEqual([archived]);
  });
});

describe("a row's preview", () => {
  const long = "я".repeat(119) + "😀" + "хвост";
  it.each<[string, Record<string, string>, string, string]>([
    ["the review before the note to self and the body", { review: "итог", toSelf: "себе" }, "тело", "итог"],
    ["the note to self before the body", { toSelf: "себе" }, "тело", "себе"],
    ["a short body whole", {}, "тело", "тело"],
    ["120 letters of a long body, a letter of two code units kept whole", {}, long, "я".repeat(119) + "😀"],
  ])("%s", (_, fields, body, shown) => {
    expect(preview(entry("day", fields, body))).toBe(shown);
  });
});
