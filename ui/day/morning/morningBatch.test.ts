import { beforeEach, describe, expect, it } from "vitest";
import { anchorPath, namedEntry, type EntryRecord } from "../../foundation/entries";
import { record } from "../fakeJournal";
import { morningBatch, type MorningPlan } from "./morningBatch";
import { Caches } from "../../foundation/caches";
import { testApp } from "../../testApp";

const { app } = testApp();
const { prefs } = app;

const caches = new Caches();

const anchor = () => record("season", "Начало", { date: "2026-01-05" });

function planFor(records: EntryRecord[], day: string, fields: Partial<MorningPlan> = {}): MorningPlan {
  return {
    day,
    today: "2026-03-04",
    dayEntry: namedEntry(caches, records, "day", day),
    priorities: 0,
    intent: "",
    first: "",
    resumed: false,
    agreement: "",
    retyped: null,
    ...fields,
  };
}

const byPath = (batch: EntryRecord[], path: string) => batch.find((entry) => entry.$path === path);
const tasksOf = (batch: EntryRecord[]) => batch.filter((entry) => entry.$kind === "task");

beforeEach(() => {
  prefs.lang = "ru";
});

describe("the morning batch", () => {
  it("on a new journal's first day holds the day, the season anchor and the first task, in this order", () => {
    const batch = morningBatch(
      app,
      [],
      planFor([], "2026-03-04", { intent: "  Спокойный день ", first: " Отправить макет " }),
    );
    expect(batch).toMatchObject([
      {
        $path: "Дни/2026-03-04.md",
        $hash: null,
        title: "2026-03-04",
        $body: "Спокойный день",
        planned: "",
        resumed: "",
      },
      { $path: anchorPath, $hash: null, title: "Начало сезонов", date: "2026-03-02" },
      { $kind: "task", $hash: null, title: "Отправить макет", date: "2026-03-04", main: "yes" },
    ]);
  });

  it.each<[string, string, Partial<EntryRecord>, EntryRecord[], Partial<EntryRecord>, string | undefined]>([
    ["today with a file: the blank intention keeps the body", "2026-03-04", {}, [anchor()], { planned: "" }, undefined],
    [
      "an archived anchor still counts as the anchor",
      "2026-03-04",
      {},
      [anchor()].map((a) => ({ ...a, archived: "yes" })),
      { planned: "" },
      undefined,
    ],
    [
      "a day ahead is planned and anchors the seasons at today's Monday, the grid in force",
      "2026-03-12",
      {},
      [],
      { planned: "yes" },
      "2026-03-02",
    ],
    [
      "a past Sunday is started and anchors at today's Monday, not its own",
      "2026-03-01",
      {},
      [],
      { planned: "" },
      "2026-03-02",
    ],
    [
      "starting a planned day on the day clears planned and resumed",
      "2026-03-04",
      { planned: "yes", resumed: "yes" },
      [],
      { planned: "", resumed: "" },
      "2026-03-02",
    ],
  ])("%s", (_, day, dayFields, others, expected, anchorDate) => {
    const dayEntry = record("day", day, { $body: "старое", stop: "1080", ...dayFields });
    const records = [dayEntry, ...others];
    const batch = morningBatch(app, records, planFor(records, day, { intent: "  " }));
    expect(batch[0]).toEqual({ ...dayEntry, $body: "старое", resumed: "", ...expected });
    expect(byPath(batch, anchorPath)?.date).toBe(anchorDate);
    expect(batch).toHaveLength(anchorDate ? 2 : 1);
  });

  it.each<[number, string, string | undefined, string]>([
    [0, "", undefined, "yes"],
    [1, "Макет", "yes", "yes"],
    [2, "", undefined, "yes"],
    [2, "Макет", "yes", ""],
    [3, "Макет", "", ""],
    [3, "", undefined, ""],
  ])(
    "with %i priorities and the first task %j, the first is starred %j and the Inbox task %j",
    (priorities, first, firstMain, pickedMain) => {
      const picked = record("task", "из входящих", { created: "2026-02-01", moves: "1", person: "Оля", main: "yes" });
      const records = [anchor(), picked];
      const batch = morningBatch(app, records, planFor(records, "2026-03-04", { priorities, first, picked }));
      const [firstTask] = tasksOf(batch).filter((task) => task.$hash === null);
      expect(firstTask?.main).toBe(firstMain);
      // Dated, not moved: the move count stays as it was.
      expect(byPath(batch, picked.$path)).toEqual({ ...picked, date: "2026-03-04", main: pickedMain });
      expect(batch.at(-1)).toBe(byPath(batch, picked.$path));
    },
  );

  it("saves a plan that is only the picked task: the day and the task", () => {
    const picked = record("task", "из входящих");
    const records = [anchor(), picked];
    const batch = morningBatch(app, records, planFor(records, "2026-03-04", { picked }));
    expect(batch.map((entry) => entry.$path)).toEqual(["Дни/2026-03-04.md", picked.$path]);
  });

  const attached = "Утро\n\n![план](Вложения/план.png)\n";
  it.each<[string, string, boolean, string | null, string]>([
    ["a restart with the intention field as shown keeps the body", attached, true, null, attached],
    [
      "a restart with the shown line typed again keeps the body",
      attached,
      true,
      "Утро ![план](Вложения/план.png)",
      attached,
    ],
    ["a restart with the field emptied keeps the body", attached, true, "  ", attached],
    [
      "a restart writes the intention typed over the shown one",
      attached,
      true,
      " Вернуться к письму ",
      "Вернуться к письму",
    ],
    ["the morning form never writes the restart's intention", attached, false, "Вернуться к письму", attached],
    ["a day without an intention takes the morning draft", " \n", true, "Вернуться к письму", "Черновик"],
  ])("%s", (_, body, resumed, retyped, written) => {
    const records = [anchor(), record("day", "2026-03-04", { $body: body })];
    const batch = morningBatch(
      app,
      records,
      planFor(records, "2026-03-04", { intent: " Черновик ", resumed, retyped }),
    );
    expect(batch[0].$body).toBe(written);
  });

  it.each<[string, boolean, string, "ru" | "en", Partial<EntryRecord>[]]>([
    [
      "a restart with an agreement",
      true,
      " Позвонить Оле ",
      "ru",
      [{ title: "Позвонить Оле", person: "Договорённость", main: "" }],
    ],
    ["a restart in English", true, "Call Olya", "en", [{ title: "Call Olya", person: "Commitment", main: "" }]],
    ["a restart with a blank agreement", true, "   ", "ru", []],
    ["the morning form, whatever the agreement field holds", false, "Позвонить Оле", "ru", []],
  ])("%s adds the agreement task it should", (_, resumed, agreement, lang, agreements) => {
    prefs.lang = lang;
    const records = [anchor()];
    const batch = morningBatch(app, records, planFor(records, "2026-03-04", { resumed, agreement }));
    expect(batch[0].resumed).toBe(resumed ? "yes" : "");
    expect(tasksOf(batch)).toMatchObject(agreements.map((fields) => ({ ...fields, date: "2026-03-04" })));
  });

  it("titles a new anchor in the language of the moment", () => {
    prefs.lang = "en";
    expect(byPath(morningBatch(app, [], planFor([], "2026-03-04")), anchorPath)?.title).toBe("Start of seasons");
  });
});
