import { beforeEach, describe, expect, it } from "vitest";
import type { EntryRecord } from "../../foundation/entries";
import { record } from "../fakeJournal";
import { morningNote, weekAgoReview } from "./carried";
import { addPlaceholder, firstDayTip, focusTarget, priorityCounter } from "./dayPlan";
import { eveningFooter } from "./footer";
import { landscapeOf, landscapePress } from "./landscape";
import { canStart, fromInboxChoices, restartOffered, startLabel } from "../morning/morningForm";
import { daySection } from "./section";
import { Caches } from "../../foundation/caches";
import { testApp } from "../../testApp";

const { app } = testApp();
const { prefs } = app;

const caches = new Caches();

const today = "2026-03-04";
const unsaved = (fields: Partial<EntryRecord> = {}) => record("day", today, { $hash: null, ...fields });
const saved = (fields: Partial<EntryRecord> = {}) => record("day", today, fields);
const task = (name: string, fields: Partial<EntryRecord> = {}) => record("task", name, { date: today, ...fields });
const noDrafts = { intent: "", first: "" };

beforeEach(() => {
  prefs.lang = "ru";
});

describe("the form the day takes", () => {
  it.each<[string, EntryRecord, EntryRecord[], { intent: string; first: string }, string]>([
    ["a day without a file or tasks", unsaved(), [], noDrafts, "morning"],
    ["a day without a file whose tasks were carried in", unsaved(), [task("a")], noDrafts, "plan"],
    ["the same while an intention is typed", unsaved(), [task("a")], { intent: "к обеду", first: "" }, "morning"],
    ["the same while a first task is typed", unsaved(), [task("a")], { intent: "", first: " " }, "morning"],
    ["a day with a file", saved(), [], { intent: "к обеду", first: "" }, "plan"],
    ["a closed day", saved({ closed: "yes" }), [task("a")], noDrafts, "closed"],
  ])("%s: %s", (_, dayEntry, tasks, drafts, section) => {
    expect(daySection(dayEntry, tasks, drafts)).toBe(section);
  });
});

describe("the landscape", () => {
  it.each<[string, EntryRecord, ReturnType<typeof landscapeOf>]>([
    [
      "an open day with an intention",
      saved({ $body: "Спокойно" }),
      { dusk: false, small: "Намерение дня", large: "Спокойно" },
    ],
    ["an open day without one", unsaved(), { dusk: false, small: "Намерение дня", large: "На что оставить время?" }],
    [
      "a closed day with its review",
      saved({ closed: "yes", review: "Хорошо", $body: "Спокойно" }),
      { dusk: true, small: "Вечер", large: "Хорошо" },
    ],
    ["a closed day without one", saved({ closed: "yes" }), { dusk: true, small: "Вечер", large: "День завершён" }],
  ])("for %s", (_, dayEntry, landscape) => {
    expect(landscapeOf(app, dayEntry)).toEqual(landscape);
  });

  it("reads in English when the interface does", () => {
    prefs.lang = "en";
    expect(landscapeOf(app, unsaved())).toEqual({
      dusk: false,
      small: "Today’s intention",
      large: "What will you make time for?",
    });
  });

  it.each([
    ["morning", "intent"],
    ["plan", "editor"],
    ["closed", "editor"],
  ] as const)("when the page shows the %s form, a press leads to the %s", (section, target) => {
    expect(landscapePress(section)).toBe(target);
  });
});

describe("notes from earlier days", () => {
  const lived = record("day", "2026-02-27", { toSelf: "Начать с письма" });

  it.each<[string, string, EntryRecord | undefined, string]>([
    ["today, after the last lived day's note", today, lived, "Начать с письма"],
    ["another day than today", "2026-03-05", lived, ""],
    ["today, when the last lived day left none", today, record("day", "2026-03-03"), ""],
    ["today, with no lived day at all", today, undefined, ""],
  ])("the morning note on %s", (_, day, last, note) => {
    expect(morningNote(day, today, last)).toBe(note);
  });

  const weekAgo = (fields: Partial<EntryRecord>) => [
    record("day", "2026-02-25", { closed: "yes", review: "Ровно", ...fields }),
  ];
  const at = { day: today, today, tips: true, sample: false };
  const closedDay = (date: string) => record("day", date, { closed: "yes", review: "Не та" });
  const around = (middle: EntryRecord[]) => [
    ...["2026-03-09", "2026-03-04", "2026-02-26"].map(closedDay),
    ...middle,
    ...["2026-02-24", "2026-02-18", "2026-01-01"].map(closedDay),
  ];

  it.each<[string, EntryRecord[], typeof at, string]>([
    ["a closed day with a review", weekAgo({}), at, "Ровно"],
    ["with tips off", weekAgo({}), { ...at, tips: false }, ""],
    ["in the sample", weekAgo({}), { ...at, sample: true }, ""],
    ["on another day than today", weekAgo({}), { ...at, day: "2026-03-05" }, ""],
    ["a day not closed", weekAgo({ closed: "" }), at, ""],
    ["a closed day without a review", weekAgo({ review: "" }), at, ""],
    ["a closed day six days back", [record("day", "2026-02-26", { closed: "yes", review: "Ровно" })], at, ""],
    ["a closed day among others", around(weekAgo({})), at, "Ровно"],
    ["an archived closed day", weekAgo({ archived: "yes" }), at, ""],
    ["no day a week back among others", around([]), at, ""],
  ])("the week-ago line for %s", (_, records, view, review) => {
    expect(weekAgoReview(caches, records, view)).toBe(review);
  });
});

describe("the morning form", () => {
  it.each([
    ["2026-03-03", "Начать день"],
    [today, "Начать день"],
    ["2026-03-05", "Сохранить план"],
  ])("on %s the button reads %s", (day, label) => {
    expect(startLabel(app, day, today)).toBe(label);
  });

  it.each([
    ["", "", false],
    [" \n", "\t", false],
    ["к обеду", "", true],
    ["", "Макет", true],
  ])("with the intention %j and the first task %j can be submitted: %s", (intent, first, ok) => {
    expect(canStart(intent, first)).toBe(ok);
  });

  it.each<[string, string, string | undefined, boolean]>([
    ["the last lived day three days back", today, "2026-03-01", true],
    ["a week back", today, "2026-02-25", true],
    ["two days back", today, "2026-03-02", false],
    ["no lived day", today, undefined, false],
    ["a day other than today", "2026-03-03", "2026-02-20", false],
  ])("offers the restart with %s: %s", (_, day, last, offered) => {
    expect(restartOffered(day, today, last ? record("day", last) : undefined)).toBe(offered);
  });

  it("offers the hundred oldest Inbox items", () => {
    const items = Array.from({ length: 101 }, (_, i) => task(`i${i}`, { date: "" }));
    expect(fromInboxChoices(items)).toEqual(items.slice(0, 100));
  });
});

describe("the day plan", () => {
  const done = { done: "yes" };

  it.each<[string, EntryRecord[], EntryRecord[], string, string | undefined]>([
    ["no tasks", [], [], "0 / 0", undefined],
    ["a done priority before an open one", [task("p1", done), task("p2")], [task("o")], "1 / 2", "p2"],
    ["every priority done", [task("p1", done)], [task("o1", done), task("o2")], "1 / 1", "o2"],
    ["everything done", [task("p1", done)], [task("o1", done)], "1 / 1", undefined],
  ])("with %s", (_, priorities, others, counter, focus) => {
    expect(priorityCounter(priorities)).toBe(counter);
    expect(focusTarget(priorities, others)?.title).toBe(focus);
  });

  it.each([
    [0, "Добавить главное дело"],
    [2, "Добавить главное дело"],
    [3, "Добавить дело"],
    [4, "Добавить дело"],
  ])("with %i priorities the add field says %s", (count, placeholder) => {
    expect(addPlaceholder(app, count)).toBe(placeholder);
  });

  it.each<[boolean, boolean, EntryRecord | undefined, boolean]>([
    [true, false, undefined, true],
    [false, false, undefined, false],
    [true, true, undefined, false],
    [true, false, record("day", "2026-03-03"), false],
  ])("first steps on, sample %s, lived day %s: the first day's hint shows %s", (guide, sample, last, tip) => {
    expect(firstDayTip(guide, sample, last)).toBe(tip);
  });
});

describe("the evening footer", () => {
  const priorities = (...done: boolean[]) => done.map((d, i) => task(`p${i}`, { main: "yes", done: d ? "yes" : "" }));

  it.each<[string, string, EntryRecord[], boolean, ReturnType<typeof eveningFooter>]>([
    ["a day ahead", "2026-03-05", priorities(true), true, null],
    ["today without priorities", today, [], true, { label: "Вечер", banner: false }],
    ["today with one priority open", today, priorities(true, false), true, { label: "Вечер", banner: false }],
    ["today with its one priority done", today, priorities(true), true, { label: "Главное сделано", banner: true }],
    ["the same with tips off", today, priorities(true), false, { label: "Главное сделано", banner: false }],
    ["a past day, all done", "2026-03-01", priorities(true, true), true, { label: "Главное сделано", banner: true }],
  ])("for %s", (_, day, list, tips, footer) => {
    expect(eveningFooter(app, day, today, list, tips)).toEqual(footer);
  });
});
