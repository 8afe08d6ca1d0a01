import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { parseEntry } from "../../foundation/entries";
import { entryFile } from "../../foundation/fakeHost";
import { openedJournal } from "../fakeJournal";
import { Caches } from "../../foundation/caches";
import { tickView } from "../../foundation/clock";
import { refreshJournal } from "../../foundation/refresh";
import { keepHere, moveToTomorrow } from "./actions";

const caches = new Caches();

const today = "2026-03-04";

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2026, 2, 4, 17, 35));
});
afterEach(() => vi.useRealTimers());

/** Today with stop 18:00, a 45-minute priority and two other tasks, in front of a fake host. */
async function opened(dayFields: Record<string, string> = {}) {
  const dayFile = entryFile("day", today, { stop: "1080", ...dayFields });
  const priority = entryFile("task", "report", { date: today, main: "yes", minutes: "45" });
  const short = entryFile("task", "short", { date: today, minutes: "20" });
  const mail = entryFile("task", "mail", { date: today, minutes: "45", moves: "1" });
  const s = {
    ...(await openedJournal([dayFile, priority, short, mail])),
  };
  const onDisk = (file: [string, string]) => parseEntry(caches, { path: file[0], ...s.fake.disk.get(file[0])! })!;
  return { ...s, dayFile, mail, onDisk };
}

describe("the suggestion's answers", () => {
  it("proposes the other task, never the priority, and moves it to tomorrow as a move", async () => {
    const s = await opened();
    expect([s.stopTime.minutesLeft, s.stopTime.suggestion?.title]).toEqual([25, "mail"]);
    expect(await moveToTomorrow(s.app, s.stopTime.suggestion!)).toBe(true);
    expect(s.onDisk(s.mail)).toMatchObject({ date: "2026-03-05", moves: "2" });
    // Moved twice now, so the resolve sheet asks what to do with it.
    expect([s.view.sheet, s.view.record?.$path]).toEqual(["resolve", s.mail[0]]);
    expect(s.stopTime.suggestion).toBeUndefined();
  });

  it("keeps the task for good on that day only, saving the day entry's dismiss", async () => {
    const s = await opened();
    expect(await keepHere(s.app)).toBe(true);
    expect(s.onDisk(s.dayFile)).toMatchObject({ dismiss: "yes", stop: "1080" });
    expect(s.onDisk(s.mail).date).toBe(today);
    expect(s.view.undo).toEqual([]);
    expect(s.stopTime.suggestion).toBeUndefined();

    s.fake.edit(...entryFile("day", "2026-03-05", { stop: "1080" }));
    s.fake.edit(...entryFile("task", "later", { date: "2026-03-05", minutes: "45" }));
    await refreshJournal(s.app);
    vi.setSystemTime(new Date(2026, 2, 5, 17, 35));
    tickView(s.app, new Date());
    expect([s.view.day, s.stopTime.suggestion?.title]).toEqual(["2026-03-05", "later"]);
  });

  it("follows the clock and the file: removing dismiss by hand brings it back", async () => {
    const s = await opened({ dismiss: "yes" });
    expect(s.stopTime.suggestion).toBeUndefined();
    s.fake.edit(s.dayFile[0], s.dayFile[1].replace('dismiss: "yes"\n', ""));
    await refreshJournal(s.app);
    expect(s.stopTime.suggestion?.title).toBe("mail");
    tickView(s.app, new Date(2026, 2, 4, 15, 30));
    expect([s.stopTime.minutesLeft, s.stopTime.suggestion]).toEqual([150, undefined]);
  });
});
