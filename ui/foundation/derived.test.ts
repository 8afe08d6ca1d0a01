import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { activeByKind, archivedOf, inboxOf, newestFirst, notesOf, tasksByDateOf } from "./collections";
import { kindFolders, type EntryRecord, type Kind } from "./entries";
import { mergeEntries } from "./transforms";
import { Caches } from "./caches";

const caches = new Caches();

const kinds: Kind[] = ["task", "day", "note", "project", "goal"];
const names = ["2026-03-01", "2026-03-02", "a", "b", "c", "d", "e"];

// Few distinct values, so that ties in every sort key are common.
const record = fc
  .record({
    kind: fc.constantFrom(...kinds),
    name: fc.constantFrom(...names),
    title: fc.constantFrom("", "ёлка", "ель", "Яблоко"),
    created: fc.constantFrom(undefined, "2026-03-01", "2026-03-02", "вчера"),
    date: fc.constantFrom(undefined, "2026-03-01", "2026-03-02"),
    archived: fc.constantFrom(undefined, "yes"),
    done: fc.constantFrom(undefined, "yes"),
    review: fc.constantFrom(undefined, "итог"),
    version: fc.nat(),
  })
  .map(
    ({ kind, name, version, ...fields }) =>
      ({
        uid: `${kind}-${name}`,
        $path: `${kindFolders[kind]}/${name}.md`,
        $kind: kind,
        $body: "",
        $hash: String(version),
        ...Object.fromEntries(Object.entries(fields).filter(([, value]) => value !== undefined)),
      }) as EntryRecord,
  );

// How the session's list changes: a save or a refresh by paths (merge), a deletion, a full reload.
const step = fc.oneof(
  fc.record({ op: fc.constant("merge" as const), records: fc.array(record, { minLength: 1, maxLength: 4 }) }),
  fc.record({ op: fc.constant("delete" as const), at: fc.nat() }),
  fc.record({ op: fc.constant("reload" as const), records: fc.array(record, { maxLength: 12 }) }),
);

const unique = (records: EntryRecord[]) => [...new Map(records.map((r) => [r.$path, r])).values()];

describe("the derived lists", () => {
  it("equal their computation from scratch after any sequence of saves, deletions and reloads", () => {
    fc.assert(
      fc.property(fc.array(record, { maxLength: 12 }), fc.array(step, { maxLength: 12 }), (start, steps) => {
        let records = unique(start);
        caches.derived.of(records);
        for (const s of steps) {
          if (s.op === "merge") records = mergeEntries(caches, records, s.records);
          if (s.op === "delete") records = records.filter((_, i) => i !== s.at % Math.max(1, records.length));
          if (s.op === "reload") records = unique(s.records);
          const derived = caches.derived.of(records);
          const active = activeByKind(records);
          expect(derived.active).toEqual(active);
          expect(derived.archived).toEqual(archivedOf(records));
          expect(derived.inbox).toEqual(inboxOf(active.task));
          expect(derived.notes).toEqual(notesOf(active.all));
          expect(derived.days).toEqual(newestFirst(active.day));
          expect(derived.tasksByDate).toEqual(tasksByDateOf(active.task));
        }
      }),
      { numRuns: 400 },
    );
  });

  it("keep the identity of every list a save did not touch", () => {
    const note = { uid: "n", $path: "Заметки/n.md", $kind: "note", $body: "", $hash: "1", created: "2026-03-01" };
    const task = { uid: "t", $path: "Дела/t.md", $kind: "task", $body: "", $hash: "1", date: "2026-03-01" };
    const records = [note, task] as EntryRecord[];
    const before = caches.derived.of(records);
    const after = caches.derived.of(
      mergeEntries(caches, records, [{ ...task, $hash: "2", done: "yes" } as EntryRecord]),
    );
    expect(after.notes).toBe(before.notes);
    expect(after.archived).toBe(before.archived);
    expect(after.active.note).toBe(before.active.note);
    expect(after.active.task).not.toBe(before.active.task);
  });
});
