import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { namedEntry, parseEntry, type EntryRecord } from "../../foundation/entries";
import { entryFile } from "../../foundation/fakeHost";
import { openedJournal, record } from "../fakeJournal";
import { canCarryIntention, eveningBatch, nextDayOf, type EveningInput } from "./finish";
import { Caches } from "../../foundation/caches";
import { navigate } from "../../foundation/navigation";
import { saveBatch } from "../../foundation/save";
import { openEvening, runShortcut } from "../../foundation/shell/actions";
import { openSheet } from "../../foundation/view.svelte";
import { enterSample, nextSampleMorning, sampleReview } from "../../foundation/sample";
import { finishDay, reopenDay, saveLetter } from "./actions";

const caches = new Caches();

const day = "2026-03-02";
const anchor = entryFile("season", "Начало", { date: "2026-01-05" });
const dayFile = (fields: Record<string, string> = {}, body = "Спокойно") => entryFile("day", day, fields, body);
const task = (name: string, fields: Record<string, string> = {}) =>
  entryFile("task", name, { title: name, uid: `00000000-0000-4000-8000-00000000000${name}`, date: day, ...fields });

/** The journal open on the day, the clock at `now`, and the evening's modules. */
async function eveningOn(files: [string, string][], now = new Date(2026, 2, 2, 21)) {
  vi.setSystemTime(now);
  const s = await openedJournal([anchor, ...files]);
  const modules = {
    ...s,
  };
  navigate(s.app, "today", day);
  s.fake.calls.length = 0;
  const onDisk = (path: string) => parseEntry(caches, { path, ...s.fake.disk.get(path)! })!;
  const uidOf = (file: [string, string]) => onDisk(file[0]).uid!;
  return { ...modules, onDisk, uidOf };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("finishing a day", () => {
  it("counts the priorities once, carries only the ticked task and shows the closed day", async () => {
    const files = [task("1", { main: "yes", done: "yes" }), task("2", { main: "yes", done: "yes" })];
    const carried = task("3", { main: "yes", moves: "1" });
    const left = task("4");
    const s = await eveningOn([dayFile(), ...files, carried, left]);
    s.plan.letter = "черновик";
    openEvening(s.app);
    expect([s.view.sheet, s.view.record?.$path]).toEqual(["evening", `Дни/${day}.md`]);
    Object.assign(s.view.record!, { review: "Хороший день", toSelf: "Начать с почты" });
    s.evening.carry = [s.uidOf(carried), s.uidOf(files[0])];
    await expect(finishDay(s.app)).resolves.toBe(true);
    expect(s.onDisk(`Дни/${day}.md`)).toMatchObject({
      closed: "yes",
      mainCount: "3",
      mainDone: "2",
      review: "Хороший день",
      toSelf: "Начать с почты",
      $body: "Спокойно",
    });
    expect(s.onDisk(carried[0])).toMatchObject({ date: "2026-03-03", moves: "2" });
    expect(s.onDisk(carried[0]).main).toBeUndefined();
    expect([s.onDisk(left[0]).date, s.onDisk(files[0][0]).date]).toEqual([day, day]);
    expect([s.view.sheet, s.view.page, s.view.day, s.plan.letter, s.view.undo]).toEqual(["", "today", day, "", []]);
    expect(s.session.dayTasks.map((t) => t.title)).toEqual(["4", "1", "2"]);
  });

  it("keeps the counts when finished again, and counts anew after the day is reopened", async () => {
    const open = task("2", { main: "yes" });
    const s = await eveningOn([dayFile(), task("1", { main: "yes", done: "yes" }), open]);
    const counts = () => [s.onDisk(`Дни/${day}.md`).mainCount, s.onDisk(`Дни/${day}.md`).mainDone];
    openEvening(s.app);
    await finishDay(s.app);
    expect(counts()).toEqual(["2", "1"]);
    const stored = s.session.records.find((r) => r.$path === open[0])!;
    await saveBatch(s.app, [{ ...stored, done: "yes" }]);
    openEvening(s.app);
    await finishDay(s.app);
    expect(counts()).toEqual(["2", "1"]);
    await expect(reopenDay(s.app)).resolves.toBe(true);
    expect(counts()).toEqual([undefined, undefined]);
    expect(s.onDisk(`Дни/${day}.md`)).toMatchObject({ $body: "Спокойно" });
    openEvening(s.app);
    await finishDay(s.app);
    expect(counts()).toEqual(["2", "2"]);
  });

  it("creates the file of a day that had none, writing no empty line or note", async () => {
    const s = await eveningOn([]);
    openEvening(s.app);
    Object.assign(s.view.record!, { review: "  ", toSelf: "" });
    await expect(finishDay(s.app)).resolves.toBe(true);
    const text = s.fake.disk.get(`Дни/${day}.md`)!.text;
    expect(text).toMatch(/^---\nlumethday: 1\nclosed: "yes"\ncreated: "2026-03-02"\nmainCount: "0"\nmainDone: "0"\n/);
    expect(text).not.toMatch(/review|toSelf/);
  });

  it("a day closed late sends its carried task, step and intention to today, not into the past", async () => {
    const carried = task("3", { main: "yes" });
    const s = await eveningOn([dayFile(), carried], new Date(2026, 2, 5, 9));
    navigate(s.app, "today", day);
    openEvening(s.app);
    s.view.record!.eveningOutcome = "different";
    Object.assign(s.evening, { carry: [s.uidOf(carried)], carryIntent: true, step: " Позвонить " });
    await expect(finishDay(s.app)).resolves.toBe(true);
    expect(s.onDisk(carried[0])).toMatchObject({ date: "2026-03-05", moves: "1" });
    const today = s.onDisk("Дни/2026-03-05.md");
    expect([today.$body, today.planned]).toEqual(["Спокойно", undefined]);
    navigate(s.app, "today", "2026-03-05");
    expect(s.session.dayTasks.map((t) => [t.title, t.main])).toEqual([
      ["3", undefined],
      ["Позвонить", undefined],
    ]);
  });

  it("on a day ahead shows the notice and opens nothing; its shortcut passes over it silently", async () => {
    const s = await eveningOn([]);
    navigate(s.app, "today", "2026-03-03");
    openEvening(s.app);
    expect([s.view.sheet, s.shown(s.view.notice)]).toEqual(["", "Этот день ещё впереди."]);
    // Asked from the "more" sheet, which would keep the notice from showing: the sheet goes.
    s.view.notice = null;
    openSheet(s.app, "more");
    openEvening(s.app);
    expect([s.view.sheet, s.shown(s.view.notice)]).toEqual(["", "Этот день ещё впереди."]);
    s.view.notice = null;
    runShortcut(s.app, "evening");
    expect([s.view.sheet, s.view.notice]).toEqual(["", null]);
  });
});

describe("the carried intention and the step", () => {
  const closedDay = record("day", day, { $body: "Спокойно" });
  const input = (fields: Partial<EveningInput> = {}): EveningInput => ({
    record: { ...closedDay, eveningOutcome: "different" },
    dayTasks: [],
    carry: [],
    carryIntent: true,
    step: "",
    today: day,
    ...fields,
  });
  const next = (fields: Partial<EntryRecord>) => record("day", "2026-03-03", fields);

  it.each<[string, EntryRecord[], Partial<EntryRecord> | null]>([
    ["a next day without a file gets the intention as a plan", [], { $body: "Спокойно", planned: "yes", $hash: null }],
    [
      "a next day already planned with an empty body takes it and stays planned",
      [next({ planned: "yes", stop: "1080" })],
      { $body: "Спокойно", planned: "yes", stop: "1080" },
    ],
    ["a next day with its own intention keeps it", [next({ $body: "Своё" })], null],
    ["a closed next day is left alone", [next({ closed: "yes" })], null],
  ])("%s", (_, records, written) => {
    const target = nextDayOf(caches, records, day, day);
    expect(canCarryIntention(closedDay, target)).toBe(written !== null);
    const batch = eveningBatch(caches, records, input());
    const copied = batch.find((entry) => entry.$path === "Дни/2026-03-03.md");
    if (written) expect(copied).toMatchObject(written);
    else expect(copied).toBeUndefined();
  });

  it.each<[string, Partial<EveningInput>, string[]]>([
    ["a step with the outcome different", { step: " Открыть файл " }, ["Открыть файл"]],
    ["a blank step", { step: "   " }, []],
    ["a step typed, then the outcome as planned", { step: "Открыть файл", record: closedDay }, []],
  ])("%s makes the tasks %j", (_, fields, titles) => {
    const batch = eveningBatch(caches, [], input({ carryIntent: false, ...fields }));
    const made = batch.filter((entry) => entry.$kind === "task");
    expect(made.map((t) => t.title)).toEqual(titles);
    for (const t of made) expect(t).toMatchObject({ date: "2026-03-03", main: "" });
  });

  it("offers nothing to carry for a day without an intention", () => {
    expect(canCarryIntention(record("day", day), namedEntry(caches, [], "day", "2026-03-03"))).toBe(false);
  });
});

describe("the closed day's note to self", () => {
  it("replaces the note with the draft as typed and keeps the evening's words when reopened", async () => {
    const s = await eveningOn([
      dayFile({ closed: "yes", toSelf: "старая", review: "Ровно", eveningOutcome: "different" }),
    ]);
    s.plan.letter = "   ";
    await expect(saveLetter(s.app)).resolves.toBe(false);
    s.plan.letter = " Начать с письма";
    await expect(saveLetter(s.app)).resolves.toBe(true);
    expect([s.onDisk(`Дни/${day}.md`).toSelf, s.plan.letter, s.view.undo]).toEqual([" Начать с письма", "", []]);
    await reopenDay(s.app);
    expect(s.onDisk(`Дни/${day}.md`)).toMatchObject({ review: "Ровно", eveningOutcome: "different" });
    expect(s.onDisk(`Дни/${day}.md`).closed).toBeUndefined();
  });
});

describe("the evening in the sample", () => {
  it("finishes a day in memory with Kolvar's line, and his next morning moves the sample's today on", async () => {
    const s = await eveningOn([]);
    enterSample(s.app, 0);
    openEvening(s.app);
    s.view.record!.review = sampleReview(s.app);
    await expect(finishDay(s.app)).resolves.toBe(true);
    expect(s.session.dayEntry).toMatchObject({
      closed: "yes",
      review: "Лёва сам разложил яблоки в форме. Получилось целое солнце.",
    });
    nextSampleMorning(s.app);
    expect([s.view.today, s.view.day, s.view.page]).toEqual(["2026-03-03", "2026-03-03", "today"]);
    expect(s.fake.commands()).toEqual([]);
  });
});
