import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { entryFile } from "../foundation/fakeHost";
import { testApp } from "../testApp";
import { openJournal } from "../foundation/open";
import { nextSampleMorning } from "../foundation/sample";
import { saveBatch } from "../foundation/save";
import { openSheet } from "../foundation/view.svelte";
import { trySample } from "./sampleMode";
import { backToTopics, examplePiece, tourSlice } from "./tour.svelte";

/** An app in front of a fake host with one journal file, the journal open. */
async function start() {
  const { app, fake } = testApp({ files: [entryFile("task", "a", { date: "2026-03-04" })] });
  await openJournal(app, "open");
  const { session, view, prefs, shown } = app;
  return { app, fake, session, view, prefs, shown, tour: app.of(tourSlice), example: app.of(examplePiece) };
}

beforeEach(() => {
  vi.useFakeTimers();
  // A Sunday: Kolvar's next morning starts a new week.
  vi.setSystemTime(new Date(2026, 2, 8, 10));
});
afterEach(() => vi.useRealTimers());

describe("the sample from a lesson", () => {
  it("shows Kolvar's journal on the lesson's page and saves like a real journal without the host", async () => {
    const s = await start();
    const sent = s.fake.commands().length;
    trySample(s.app, 9);
    expect([s.session.sample, s.session.lesson, s.view.page, s.session.records.length]).toEqual([
      true,
      9,
      "season",
      13,
    ]);
    const edits = s.session.records.find((record) => record.title === "Разобрать правки к тексту")!;

    await expect(saveBatch(s.app, [{ ...edits, main: "yes" }])).resolves.toBe(false);
    expect(s.shown(s.view.notice)).toBe("Выберите до трёх главных дел");
    await expect(saveBatch(s.app, [{ ...edits, minutes: "20" }], true)).resolves.toBe(true);
    expect(s.session.records.find((record) => record.uid === edits.uid)).toMatchObject({
      minutes: "20",
      $hash: expect.stringMatching(/^[0-9a-f-]{36}$/),
    });
    expect(s.view.undo.map((record) => record.minutes)).toEqual(["45"]);
    expect(s.fake.commands().length).toBe(sent);
  });

  it("keeps the season grid at the week it was built for after Kolvar's next morning", async () => {
    const s = await start();
    trySample(s.app, 6);
    expect(s.session.periodKeys.season).toBe("2026-03-02");
    nextSampleMorning(s.app);
    expect([s.view.today, s.session.anchor]).toEqual(["2026-03-09", "2026-03-02"]);
  });
});

describe("the tour's example", () => {
  it("starts afresh when the tour opens and is kept when the example hands back to it", async () => {
    const s = await start();
    openSheet(s.app, "tour");
    Object.assign(s.example, { task: "Испечь пирог", ticked: true, line: "Солнце" });
    openSheet(s.app, "minute");
    s.tour.step = 2;
    backToTopics(s.app);
    expect([s.view.sheet, s.tour.step, { ...s.example }]).toEqual([
      "tour",
      0,
      { task: "Испечь пирог", ticked: true, line: "Солнце" },
    ]);
    openSheet(s.app, "settings");
    openSheet(s.app, "tour");
    expect({ ...s.example }).toEqual({ task: "Купить яблоки по дороге домой", ticked: false, line: "" });
  });
});
