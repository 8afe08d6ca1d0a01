import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { serializeEntry } from "../foundation/entries";
import { entryFile } from "../foundation/fakeHost";
import { newTask } from "./createTask";
import { openedJournal } from "./fakeJournal";
import { addTask } from "./today/addTask";
import { addPlaceholder } from "./today/dayPlan";

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2026, 2, 4, 10));
});
afterEach(() => vi.useRealTimers());

describe("a task from a title", () => {
  it.each([
    ["an empty title", ""],
    ["a title of blanks", " \t\n "],
  ])("is not made from %s", (_, title) => {
    expect(newTask(title, "2026-03-04", true)).toBeNull();
  });

  it.each<[string, Parameters<typeof newTask>, string[]]>([
    ["a starred task of a day", ["  Отправить макет ", "2026-03-04", true], ['date: "2026-03-04"', 'main: "yes"']],
    ["an Inbox item", ["Отправить макет", ""], []],
    ["a promise in a project", ["Отправить макет", "", false, "P-1", "Оля"], ['person: "Оля"', 'project: "P-1"']],
  ])("writes only the fields it has: %s", (_, args, fields) => {
    const task = newTask(...args)!;
    expect([task.$kind, task.$path, task.title, task.created]).toEqual([
      "task",
      `Дела/${task.uid}.md`,
      "Отправить макет",
      "2026-03-04",
    ]);
    const lines = serializeEntry(task).text.split("\n");
    expect(lines.filter((line) => /^(date|main|person|project):/.test(line))).toEqual(fields);
  });
});

describe("the add field of the day plan", () => {
  const priority = (name: string, done = "") => entryFile("task", name, { date: "2026-03-04", main: "yes", done });

  it.each([
    [
      "two priorities: the new task is the third",
      [priority("a"), priority("b")],
      "yes",
      "Добавить главное дело",
      "abП",
    ],
    [
      "three, one done: the new task is not starred and comes before the done one",
      [priority("c", "yes"), priority("a"), priority("b")],
      "",
      "Добавить дело",
      "abПc",
    ],
  ])("with %s", async (_, files, main, placeholder, order) => {
    const s = await openedJournal(files);
    expect(addPlaceholder(s.app, s.session.dayPriorities.length)).toBe(placeholder);
    s.plan.input = " Позвонить ";
    await expect(addTask(s.app)).resolves.toBe(true);
    expect(s.plan.input).toBe("");
    const added = s.session.dayTasks.find((task) => task.title === "Позвонить");
    // As stored: an empty flag has no line in the file, so it reads back as absent.
    expect([added?.date, added?.main ?? "", added?.$hash]).toEqual(["2026-03-04", main, expect.any(String)]);
    expect(s.session.dayTasks.map((task) => task.title![0]).join("")).toBe(order);
  });

  it("saves nothing for a blank title and keeps unsaved text", async () => {
    const s = await openedJournal([priority("a")]);
    s.plan.input = "   ";
    await expect(addTask(s.app)).resolves.toBe(false);
    s.plan.input = "Позвонить";
    s.session.busy = true;
    await expect(addTask(s.app)).resolves.toBe(false);
    expect([s.plan.input, s.fake.commands()]).toEqual(["Позвонить", ["choose"]]);
  });
});
