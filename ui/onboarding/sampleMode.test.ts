import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { entryFile, fakeHost } from "../foundation/fakeHost";

vi.mock("../foundation/translate", async (original) => ({
  ...(await original<typeof import("../foundation/translate")>()),
  translate: (source: string) => source,
}));

/** Fresh session modules in front of a fake host with one journal file. */
async function start() {
  vi.resetModules();
  const fake = fakeHost([entryFile("task", "a", { date: "2026-03-04" })]);
  (await import("../foundation/host")).setHost(fake.host);
  const modules = {
    ...(await import("../foundation/session.svelte")),
    ...(await import("../foundation/view.svelte")),
    ...(await import("../foundation/open")),
    ...(await import("../foundation/save")),
    ...(await import("../foundation/sample")),
    ...(await import("../foundation/message")),
    ...(await import("../foundation/prefs.svelte")),
    ...(await import("./sampleMode")),
    ...(await import("./tour.svelte")),
  };
  modules.prefs.lang = "ru";
  (await import("../features")).registerFeatures();
  await modules.openJournal("open");
  return { fake, ...modules };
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
    s.trySample(9);
    expect([s.session.sample, s.session.lesson, s.view.page, s.session.records.length]).toEqual([
      true,
      9,
      "season",
      13,
    ]);
    const edits = s.session.records.find((record) => record.title === "Разобрать правки к тексту")!;

    await expect(s.saveBatch([{ ...edits, main: "yes" }])).resolves.toBe(false);
    expect(s.shown(s.view.notice)).toBe("Выберите до трёх главных дел");
    await expect(s.saveBatch([{ ...edits, minutes: "20" }], true)).resolves.toBe(true);
    expect(s.session.records.find((record) => record.uid === edits.uid)).toMatchObject({
      minutes: "20",
      $hash: expect.stringMatching(/^[0-9a-f-]{36}$/),
    });
    expect(s.view.undo.map((record) => record.minutes)).toEqual(["45"]);
    expect(s.fake.commands().length).toBe(sent);
  });

  it("keeps the season grid at the week it was built for after Kolvar's next morning", async () => {
    const s = await start();
    s.trySample(6);
    expect(s.session.periodKeys.season).toBe("2026-03-02");
    s.nextSampleMorning();
    expect([s.view.today, s.session.anchor]).toEqual(["2026-03-09", "2026-03-02"]);
  });
});

describe("the tour's example", () => {
  it("starts afresh when the tour opens and is kept when the example hands back to it", async () => {
    const s = await start();
    s.openSheet("tour");
    Object.assign(s.example, { task: "Испечь пирог", ticked: true, line: "Солнце" });
    s.openSheet("minute");
    s.tour.step = 2;
    s.backToTopics();
    expect([s.view.sheet, s.tour.step, { ...s.example }]).toEqual([
      "tour",
      0,
      { task: "Испечь пирог", ticked: true, line: "Солнце" },
    ]);
    s.openSheet("settings");
    s.openSheet("tour");
    expect({ ...s.example }).toEqual({ task: "Купить яблоки по дороге домой", ticked: false, line: "" });
  });
});
