import { describe, expect, it } from "vitest";
import { maxDepth, unsendable } from "./sendable";

/** `levels` arrays, one inside the other, around a zero. */
function nested(levels: number): unknown {
  let value: unknown = 0;
  for (let i = 0; i < levels; i++) value = [value];
  return value;
}

const shared = { path: "Дела/a.md" };
const loop: Record<string, unknown> = { name: "loop" };
loop.self = loop;
const ring: unknown[] = ["first"];
ring.push([ring]);

describe("arguments the bridge can carry", () => {
  it.each<[string, Record<string, unknown>]>([
    ["a write batch", { token: "t", files: [{ path: "Дела/a.md", text: "---\n", hash: null }] }],
    ["no arguments", {}],
    ["an object without a prototype", { files: [Object.assign(Object.create(null), { path: "a" })] }],
    ["undefined as an object's value, which JSON leaves out", { token: undefined, note: true }],
    ["an object met twice but never inside itself", { a: shared, b: [shared, { c: shared }] }],
    ["finite numbers of every sign and size", { index: 0, a: -0, b: -1.5, c: Number.MAX_VALUE }],
    [`containers nested ${maxDepth} levels deep`, { paths: nested(maxDepth - 1) }],
  ])("%s", (_name, args) => {
    expect(unsendable(args)).toBe("");
  });
});

describe("arguments the bridge cannot carry", () => {
  class Draft {}
  it.each<[string, Record<string, unknown>, string]>([
    ["a function", { token: "t", files: [{ path: "a", text: () => "" }] }, "a function at `files[0].text`"],
    ["a symbol", { mode: Symbol("new") }, "a symbol at `mode`"],
    ["a bigint", { index: 1n }, "a bigint at `index`"],
    ["NaN", { index: NaN }, "NaN at `index`"],
    ["an infinity", { index: [1, -Infinity] }, "-Infinity at `index[1]`"],
    ["undefined in an array, which JSON turns into null", { paths: ["a", undefined] }, "undefined at `paths[1]`"],
    // eslint-disable-next-line no-sparse-arrays -- the hole is the case
    ["a hole in an array", { paths: ["a", , "b"] }, "undefined at `paths[1]`"],
    [
      "a platform object such as a DOM node",
      { files: [new EventTarget()] },
      "an instance of EventTarget at `files[0]`",
    ],
    ["a date, which JSON turns into text", { when: new Date(0) }, "an instance of Date at `when`"],
    ["a map, which JSON turns into {}", { paths: new Map() }, "an instance of Map at `paths`"],
    ["an instance of a class of ours", { record: new Draft() }, "an instance of Draft at `record`"],
    [
      "an object whose prototype has no constructor",
      { a: Object.create(Object.create(null)) },
      "an object that is not plain at `a`",
    ],
    ["a key that is not a name", { files: { "Дела/a b.md": () => 1 } }, 'a function at `files["Дела/a b.md"]`'],
    ["an object inside itself", { batch: { loop } }, "a cycle at `batch.loop.self`"],
    ["an array inside itself", { paths: ring }, "a cycle at `paths[1][0]`"],
    [
      `containers nested ${maxDepth + 1} levels deep`,
      { token: "t", paths: nested(maxDepth) },
      `nesting deeper than ${maxDepth} levels in \`paths\``,
    ],
    [
      "containers nested 100,000 levels deep",
      { paths: nested(100_000) },
      `nesting deeper than ${maxDepth} levels in \`paths\``,
    ],
    ["the first of several faults", { a: [1, () => 1], b: Symbol() }, "a function at `a[1]`"],
  ])("%s", (_name, args, problem) => {
    expect(unsendable(args)).toBe(problem);
  });
});
