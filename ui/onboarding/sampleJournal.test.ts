import { describe, expect, it } from "vitest";
import { moveTask } from "../foundation/transforms";
import { retranslated, sampleRecords } from "./sampleJournal";

// A Thursday, so the week's Monday and tomorrow differ from today.
const today = "2026-03-05";
const fields = (record: Record<string, unknown>) =>
  Object.fromEntries(Object.entries(record).filter(([key]) => !["uid", "$path", "$hash"].includes(key)));

describe("the sample journal", () => {
  it.each([
    ["ru", "Купить яблоки по дороге домой", "Семья", "Яблоки, корица, мука и немного терпения."],
    ["en", "Pick up apples on the way home", "Family", "Apples, cinnamon, flour and a little patience."],
  ] as const)("holds Kolvar's day in %s", (lang, apples, person, recipe) => {
    const records = sampleRecords(today, lang);
    expect(records.map((record) => record.$kind)).toEqual([
      "day",
      "project",
      "goal",
      ...Array(7).fill("task"),
      "goal",
      "note",
      "note",
    ]);
    const [day, project, season, first, , , edits, call, cover, menu, week, picnic, pie] = records;
    expect(day).toMatchObject({ title: today, $path: `Дни/${today}.md`, stop: "1080", created: today });
    expect(project.goal).toBe(season.uid);
    expect(fields(season)).toMatchObject({ period: "Сезоны", date: "2026-03-02", target: "4", value: "1" });
    expect(fields(first)).toMatchObject({ title: apples, main: "yes", date: today, project: project.uid });
    expect(records.slice(4, 6).map((task) => [task.main, task.done, task.date])).toEqual([
      ["yes", "yes", today],
      ["yes", "yes", today],
    ]);
    expect([edits.minutes, edits.main, call.date, cover.date, call.project]).toEqual([
      "45",
      undefined,
      undefined,
      undefined,
      undefined,
    ]);
    expect(menu).toMatchObject({ date: "2026-03-06", moves: "2", person, project: project.uid });
    expect(week).toMatchObject({ period: "Недели", date: "2026-03-02" });
    expect([picnic.archived, pie.archived, pie.$body]).toEqual(["yes", undefined, recipe]);
    expect(records.every((record) => record.$hash === null && record.created === today)).toBe(true);
    expect(new Set(records.map((record) => record.uid)).size).toBe(records.length);
  });

  it("puts the season goal on the Monday of a Monday's and a Sunday's week", () => {
    expect(sampleRecords("2026-03-02", "ru")[2].date).toBe("2026-03-02");
    expect(sampleRecords("2026-03-08", "ru")[2].date).toBe("2026-03-02");
  });

  it("has the menu moved twice: one more move to a later day counts a third", () => {
    const menu = sampleRecords(today, "ru")[9];
    expect(moveTask(menu, "2026-03-09").moves).toBe("3");
  });
});

describe("a change of language in the sample", () => {
  it("translates the texts the user left and keeps the edited ones", () => {
    const records = sampleRecords(today, "ru");
    records[6] = { ...records[6], title: "Разобрать правки сегодня" };
    records[12] = { ...records[12], $body: "Свой рецепт" };
    records[9] = { ...records[9], person: "Лёва" };
    const added = { ...records[7], uid: "X", title: "Своё дело", $path: "Дела/X.md" };
    const english = retranslated([...records, added], today, "ru", "en");
    expect(english.map((record) => record.title)).toEqual([
      today,
      "Family kitchen",
      "Four family dinners",
      "Pick up apples on the way home",
      "Send the design to Anna",
      "Confirm the release with the editor",
      "Разобрать правки сегодня",
      "Call the repair shop",
      "Cover idea",
      "Plan the menu",
      "Pick a recipe by Friday",
      "Summer picnic",
      "Grandma’s apple pie",
      "Своё дело",
    ]);
    expect([english[0].$body, english[12].$body, english[9].person]).toEqual([
      "Close the laptop at six and bake an apple pie with Leo.",
      "Свой рецепт",
      "Лёва",
    ]);
    expect(english[1].uid).toBe(records[1].uid);
    expect(retranslated(english, today, "en", "ru")[3].title).toBe("Купить яблоки по дороге домой");
  });
});
