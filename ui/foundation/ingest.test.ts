import { describe, expect, it } from "vitest";
import { activeByKind, archivedOf, inboxOf, newestFirst, notesOf, tasksByDateOf } from "./collections";
import { separateCopies } from "./copies/copies";
import { Caches } from "./caches";
import { entryFile } from "./fakeHost";
import type { Listing } from "./host";
import { ingestSteps } from "./ingest";
import { listedOf, presentOf } from "./listed";
import { atOnce, inSlices, type Pace } from "./slices";

const read = ([path, text]: [string, string], i: number): Listing => ({ path, text, hash: `h${i}` });

const day = entryFile("day", "2027-01-03", { intent: "тишина" }, "день");
const copyOfDay: [string, string] = ["Дни/2027-01-03.sync-conflict-20270103-012321-TMPJSSE.md", day[1]];
const twin = entryFile("task", "b");
const mixed: Listing[] = [
  copyOfDay,
  day,
  entryFile("task", "в входящих", { created: "2026-12-01" }),
  entryFile("task", "на день", { date: "2027-01-03", main: "true" }),
  entryFile("task", "в архиве", { archived: "true" }),
  entryFile("note", "заметка", { created: "2026-11-02" }, "текст"),
  twin,
  ["Дела/a.md", twin[1]] as [string, string],
  ["Заметки/broken.md", "plain text"] as [string, string],
].map(read);
mixed.push({ path: "Заметки/Встреча: итоги.md", skip: "name" }, { path: "Дни/secret.md", skip: "access" });

// More files than several strides of parsing and of setting copies apart.
const large: Listing[] = Array.from({ length: 3000 }, (_, i) =>
  read(
    i % 7 === 0
      ? entryFile("task", `дело ${i}`, { date: `2027-01-${String((i % 28) + 1).padStart(2, "0")}` })
      : entryFile("note", `заметка ${i}`, { created: `2026-${String((i % 12) + 1).padStart(2, "0")}-01` }, `${i}`),
    i,
  ),
);
large.splice(1500, 0, { path: "Дела/x.md", skip: "utf8" }, read(["Заметки/y.md", "---\nnot an entry"], 9999));

/** A pace that pauses after every step and counts the pauses. */
function everyStep(): Pace & { pauses: number } {
  const pace = { sliceMs: 0, now: () => 0, pauses: 0, pause: () => (pace.pauses++, Promise.resolve()) };
  return pace;
}

describe("taking in an opening's listing in slices", () => {
  it.each<[string, Listing[], number]>([
    ["an empty folder", [], 0],
    ["entries of every list, skips, a file that does not parse and conflict copies", mixed, 1],
    ["a journal of thousands of files", large, 50],
  ])("gives what the listing gives taken in at once: %s", async (_, files, fewestPauses) => {
    const listed = listedOf(new Caches(), "T", 3, files, []);
    const whole = separateCopies(presentOf(listed));
    const pace = everyStep();
    const shares: number[] = [];
    const caches = new Caches();
    const sliced = await inSlices(
      ingestSteps(caches, "T", 3, files, [], (share) => shares.push(share)),
      pace,
    );

    expect(sliced.listed).toEqual(listed);
    expect(sliced.separated).toEqual(whole);
    expect(pace.pauses).toBeGreaterThanOrEqual(fewestPauses);
    expect(shares.at(-1)).toBe(1);
    expect(shares).toEqual([...shares].sort((a, b) => a - b));
    // The lists are ready for the session's first read, and equal their computation afresh.
    const derived = caches.derived.of(sliced.separated.entries);
    const active = activeByKind(whole.entries);
    expect(derived).toEqual({
      records: whole.entries,
      active,
      archived: archivedOf(whole.entries),
      inbox: inboxOf(active.task),
      notes: notesOf(active.all),
      days: newestFirst(active.day),
      tasksByDate: tasksByDateOf(active.task),
    });
  });

  it("sets the copies apart from their entries and keeps skips in their places", () => {
    const { listed, separated } = atOnce(ingestSteps(new Caches(), "T", 3, mixed, []));
    expect(separated.copies.map((copy) => [copy.record.$path, copy.of])).toEqual([
      [copyOfDay[0], day[0]],
      [twin[0], "Дела/a.md"],
    ]);
    expect(listed.records.slice(-3)).toEqual([
      { $skip: "format", path: "Заметки/broken.md" },
      { $skip: "name", path: "Заметки/Встреча: итоги.md" },
      { $skip: "access", path: "Дни/secret.md" },
    ]);
  });
});
