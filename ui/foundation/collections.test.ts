import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { inboxOf } from "./collections";
import { isInboxItem, type EntryRecord, type Kind } from "./entries";
import { type PageId } from "./view.svelte";
import { testApp } from "../testApp";
import { record } from "../common/fakeJournal";

const { app } = testApp();
const { session, view } = app;

const entry = (kind: Kind, name: string, fields: Record<string, string> = {}): EntryRecord =>
  record(kind, name, { uid: name, ...fields });
const names = (records: readonly EntryRecord[]) => records.map((record) => record.uid);

describe("derived collections", () => {
  it("orders the Inbox by created, then title, then path, with the locale's collation", () => {
    session.records = [
      entry("task", "d", { created: "2026-03-01", title: "ёлка" }),
      entry("task", "c", { created: "2026-03-01", title: "Яблоко" }),
      entry("task", "b", { created: "2026-03-01", title: "ель" }),
      entry("task", "a", { created: "2026-02-01", title: "я" }),
      entry("task", "e", { title: "без даты создания" }),
      entry("task", "f", { created: "2026-01-01", date: "2026-03-04" }),
      entry("task", "g", { created: "2026-01-01", archived: "yes" }),
    ];
    expect(names(session.inboxItems)).toEqual(["e", "a", "d", "b", "c"]);
    expect(names(session.activeTasks)).toEqual(["d", "c", "b", "a", "e", "f"]);
  });

  it("lists active projects and goals in journal order", () => {
    session.records = [
      entry("goal", "g2"),
      entry("project", "p2"),
      entry("project", "p1", { archived: "yes" }),
      entry("goal", "g1"),
      entry("project", "p3"),
    ];
    expect([names(session.projects), names(session.goals)]).toEqual([
      ["p2", "p3"],
      ["g2", "g1"],
    ]);
  });

  it.each<[string, string | undefined]>([
    ["2026-03-05", "2026-03-03"],
    ["2026-03-03", "2026-03-01"],
    ["2026-03-01", undefined],
  ])("the day before %s that was lived is %s", (day, previous) => {
    session.records = ["2026-03-01", "2026-03-04", "2026-03-03", "2026-02-28", "2026-03-02"].map((date) =>
      entry(
        "day",
        date,
        date === "2026-03-04" || date === "2026-03-02"
          ? { planned: "yes" }
          : date === "2026-02-28"
            ? { archived: "yes" }
            : {},
      ),
    );
    view.day = day;
    expect(names(session.days)).toEqual(["2026-03-04", "2026-03-03", "2026-03-02", "2026-03-01"]);
    expect(session.previousDay?.uid).toBe(previous);
  });

  it("splits the day's tasks into priorities and others, unfinished first", () => {
    session.records = [
      entry("task", "done main", { date: "2026-03-04", main: "yes", done: "yes" }),
      entry("task", "other", { date: "2026-03-04" }),
      entry("task", "main", { date: "2026-03-04", main: "yes" }),
      entry("task", "done other", { date: "2026-03-04", done: "yes" }),
      entry("task", "tomorrow", { date: "2026-03-05" }),
      entry("task", "archived", { date: "2026-03-04", archived: "yes" }),
    ];
    view.day = "2026-03-04";
    expect(names(session.dayTasks)).toEqual(["other", "main", "done main", "done other"]);
    expect([names(session.dayPriorities), names(session.dayOthers)]).toEqual([
      ["main", "done main"],
      ["other", "done other"],
    ]);
  });

  it("finds the day's entry, or offers an unsaved one", () => {
    const saved = entry("day", "2026-03-04", { archived: "yes" });
    session.records = [saved];
    view.day = "2026-03-04";
    expect(session.dayEntry).toBe(saved);
    view.day = "2026-03-05";
    expect(session.dayEntry).toMatchObject({ $path: "Дни/2026-03-05.md", title: "2026-03-05", $hash: null });
  });

  it.each<[PageId, string | undefined]>([
    ["week", "Недели/2026-03-02.md"],
    ["season", "Сезоны/2026-02-23.md"],
    ["year", "Годы/2026.md"],
    ["today", undefined],
  ])("on the %s page the period entry is %s", (page, path) => {
    session.records = [entry("season", "Начало", { date: "2026-01-05" }), entry("week", "2026-03-02")];
    view.page = page;
    view.day = "2026-03-04";
    expect(session.periodKeys).toEqual({ week: "2026-03-02", season: "2026-02-23", year: "2026" });
    expect(session.periodEntry?.$path).toBe(path);
  });
});

describe("the Inbox order", () => {
  const date = fc
    .tuple(fc.constantFrom("2026", "0999"), fc.constantFrom("01", "10"), fc.constantFrom("09", "10"))
    .map((parts) => parts.join("-"));
  // Texts that only look like dates: the collator orders them.
  const lookalikes: ((date: string) => string)[] = [
    (date) => date.replace(/\d/g, (digit) => String.fromCharCode(0xff10 + Number(digit))),
    (date) => date.replaceAll("-", "/"),
    (date) => `${date} `,
    (date) => `${date}0`,
    (date) => date.slice(0, 9),
  ];
  const lookalike = fc.tuple(date, fc.constantFrom(...lookalikes)).map(([text, change]) => change(text));
  const created = fc.option(fc.oneof({ arbitrary: date, weight: 2 }, lookalike), { nil: undefined });
  const titles = ["", "ёлка", "ель", "Ель", "е\u0301ль", "apple", "Apple", "10", "9"];
  const title = fc.option(fc.constantFrom(...titles), { nil: undefined });
  const tasks = fc.array(
    fc.record({
      created,
      title,
      done: fc.constantFrom(undefined, "yes"),
      name: fc.constantFrom("a", "B", "b", "ё", "e"),
    }),
    { maxLength: 40 },
  );

  it("is the collator's order of created, then title, then path", () => {
    const collator = new Intl.Collator();
    const paths = (records: EntryRecord[]) => records.map((record) => record.$path);
    fc.assert(
      fc.property(tasks, (drafts) => {
        const records = drafts.map(({ name, ...fields }, index) => ({
          ...entry("task", `${name}${index}`),
          ...fields,
        }));
        const expected = records
          .filter(isInboxItem)
          .sort(
            (a, b) =>
              collator.compare(a.created ?? "", b.created ?? "") ||
              collator.compare(a.title ?? "", b.title ?? "") ||
              collator.compare(a.$path, b.$path),
          );
        expect(paths(inboxOf(records))).toEqual(paths(expected));
      }),
      { numRuns: 1000 },
    );
  });
});
