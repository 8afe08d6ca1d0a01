import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { compact, compactLowerJoined } from "./compact";

// The edges of each kind of code: ASCII, the small Cyrillic letters, Latin-1 and the rest of the
// plane, the surrogates of a letter beyond it.
const edges = fc.constantFrom(
  ..."\u0000\u007f\u0080\u009f\u00a0\u00ff\u042f\u0430\u044f\u0451\u045f\u0460\u2014\ud83d\ude00\uffff aя".split(""),
);
const texts = fc.oneof(
  fc.array(edges, { maxLength: 12 }).map((chars) => chars.join("")),
  fc.string({ unit: "binary", maxLength: 12 }),
);

describe("compact search texts", () => {
  it("hold one another exactly where the texts do", () => {
    fc.assert(
      fc.property(texts, texts, texts, (before, query, after) => {
        for (const text of [before + query + after, before + after])
          expect(compact(text).includes(compact(query))).toBe(text.includes(query));
      }),
      { numRuns: 2000 },
    );
  });

  it("lower and join texts as toLowerCase and join do", () => {
    // Capitals at the ends of each range the page lowers itself, and letters lowered only in
    // their context: Σ at a word's end or not, İ into two units, a capital beyond the plane.
    const capitals = fc.constantFrom(..."AZ@[ЀЏАЯаџѠÀÞẞǄΣσ İ\ud801\udc00\ud801 x".split(""));
    const field = fc.oneof(
      fc.array(capitals, { maxLength: 8 }).map((chars) => chars.join("")),
      fc.string({ unit: "binary", maxLength: 8 }),
    );
    fc.assert(
      fc.property(fc.array(field, { maxLength: 6 }), (fields) => {
        expect(compactLowerJoined(fields)).toBe(compact(fields.join(" ").toLowerCase()));
      }),
      { numRuns: 3000 },
    );
  });

  it.each([
    ["ASCII and small Cyrillic letters at one byte each", "день 2026", 9],
    ["any other code unit at four", "ё—😀", 13],
  ])("store %s, in Latin-1 characters outside 0x80–0x9F", (_name, text, length) => {
    const stored = compact(text);
    expect(stored).toHaveLength(length);
    for (const char of stored) expect(char.charCodeAt(0) <= 0x7f || char.charCodeAt(0) >= 0xa0).toBe(true);
  });
});
