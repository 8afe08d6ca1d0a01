import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { newEntry } from "./entries";
import { entryFile } from "./fakeHost";
import { openJournal } from "./open";
import { saveBatch } from "./save";
import type { OpenMode } from "./host";
import type { EntryRecord } from "./entries";
import { testApp } from "../testApp";

// The opening pauses after every step until the test lets it go on.
const waiting: (() => void)[] = [];
vi.mock("./slices", async (actual) => ({
  ...(await actual<typeof import("./slices")>()),
  windowPace: { sliceMs: 0, now: () => 0, pause: () => new Promise<void>((go) => waiting.push(go)) },
}));

const notes = Array.from({ length: 300 }, (_, i) => entryFile("note", `заметка ${i}`));
const earlier = entryFile("task", "из прежнего дневника");

function start() {
  const { app, fake } = testApp({ files: [earlier] });
  return {
    fake,
    session: app.session,
    opening: app.opening,
    newEntry,
    openJournal: (mode: OpenMode) => openJournal(app, mode),
    saveBatch: (batch: EntryRecord[]) => saveBatch(app, batch),
  };
}

/** Lets the work go on past every pause until it is done. */
async function finish(work: Promise<unknown>) {
  let done = false;
  void work.finally(() => (done = true));
  while (!done) {
    waiting.shift()?.();
    await vi.advanceTimersByTimeAsync(0);
  }
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  waiting.length = 0;
  vi.useRealTimers();
});

describe("opening a large journal", () => {
  it.each([
    ["from the welcome screen", false],
    ["over the journal open before", true],
  ])("%s keeps the view as it was until the journal is whole, then shows all of it", async (_, over) => {
    const s = start();
    if (over) await finish(s.openJournal("open"));
    const before = { records: s.session.records, path: s.session.path, open: s.session.journalOpen };
    for (const [path, text] of notes) s.fake.edit(path, text);
    s.fake.state.token = "T2";
    const opening = s.openJournal("open");
    await vi.advanceTimersByTimeAsync(0);

    const fractions: number[] = [];
    let shownWhile = false;
    for (let pauses = 0; waiting.length; pauses++) {
      expect([s.session.records, s.session.path, s.session.journalOpen]).toEqual([
        before.records,
        before.path,
        before.open,
      ]);
      expect(await s.saveBatch([s.newEntry("note", "посередине")])).toBe(false);
      fractions.push(s.opening.fraction);
      if (pauses === 2) await vi.advanceTimersByTimeAsync(300);
      shownWhile ||= s.opening.shown;
      waiting.shift()!();
      await vi.advanceTimersByTimeAsync(0);
    }
    await opening;

    expect(s.session.records).toHaveLength(notes.length + 1);
    expect(s.session.token).toBe("T2");
    expect(shownWhile).toBe(true);
    expect([s.opening.active, s.opening.shown]).toEqual([false, false]);
    // The fetch is done once the answer is in; taking it in fills the rest of the line.
    expect(fractions[0]).toBeGreaterThanOrEqual(0.5);
    expect(fractions).toEqual([...fractions].sort((a, b) => a - b));
    expect(new Set(fractions).size).toBeGreaterThan(3);
  });

  it("shows no line for an opening that ends within 300 ms", async () => {
    const s = start();
    const opening = s.openJournal("open");
    await vi.advanceTimersByTimeAsync(250);
    expect([s.opening.active, s.opening.shown]).toEqual([true, false]);
    await finish(opening);
    await vi.advanceTimersByTimeAsync(1000);
    expect([s.session.records.length, s.opening.shown]).toEqual([1, false]);
  });
});
