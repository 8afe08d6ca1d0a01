import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { atOnce } from "./slices";
import { sortSteps } from "./sortSteps";

describe("sorting as steps", () => {
  it("orders as the engine's stable sort does, ties kept in their order, across many runs", () => {
    // Few keys, so that most items tie; lengths across several runs and merges of uneven ones.
    const item = fc.record({ key: fc.integer({ min: 0, max: 9 }), at: fc.nat() });
    fc.assert(
      fc.property(fc.array(item, { maxLength: 9000, size: "max" }), (items) => {
        const order = (a: { key: number }, b: { key: number }) => a.key - b.key;
        expect(atOnce(sortSteps(items, order))).toEqual([...items].sort(order));
      }),
      // A failure is shown as found: shrinking arrays of thousands would take minutes.
      { numRuns: 40, endOnFailure: true },
    );
  });
});
