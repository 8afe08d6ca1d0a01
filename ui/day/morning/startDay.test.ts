import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { anchorPath, type File } from "../../foundation/entries";
import { entryFile } from "../../foundation/fakeHost";
import { openedJournal } from "../fakeJournal";
import { navigate } from "../../foundation/navigation";
import { openSheet } from "../../foundation/view.svelte";
import { daySection } from "../today/section";
import { startDay } from "./startDay";

const note = entryFile("note", "n");
const anchor = entryFile("season", "Начало", { date: "2026-01-05" });
const inboxTask = entryFile("task", "из входящих", { created: "2026-02-01", moves: "1" });
const priority = (name: string) => entryFile("task", name, { date: "2026-03-04", main: "yes" });
const written = (s: Awaited<ReturnType<typeof openedJournal>>) =>
  s.fake.calls.filter((call) => call.cmd === "write").flatMap((call) => (call.args.files as File[]).map((f) => f.path));

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2026, 2, 4, 10));
});
afterEach(() => vi.useRealTimers());

describe("starting the day", () => {
  it("saves the first day with only an intention, with the anchor, and shows the day plan", async () => {
    const s = await openedJournal([note]);
    s.plan.intent = "Тихий день";
    expect(daySection(s.session.dayEntry, s.session.dayTasks, s.plan)).toBe("morning");
    await expect(startDay(s.app)).resolves.toBe(true);
    expect(written(s)).toEqual(["Дни/2026-03-04.md", anchorPath]);
    expect([s.plan.intent, s.plan.first, s.view.page, s.view.day, s.shown(s.view.notice)]).toEqual([
      "",
      "",
      "today",
      "2026-03-04",
      "Сохранено",
    ]);
    expect(s.session.dayEntry).toMatchObject({ $body: "Тихий день", $hash: expect.any(String) });
    expect(daySection(s.session.dayEntry, s.session.dayTasks, s.plan)).toBe("plan");
    expect(s.session.dayPriorities).toEqual([]);
  });

  it("picked from the Inbox with two priorities and a first task: the first task is the third priority", async () => {
    const s = await openedJournal([anchor, priority("a"), priority("b"), inboxTask]);
    s.plan.first = "Макет";
    const [picked] = s.session.inboxItems;
    openSheet(s.app, "fromInbox");
    await expect(startDay(s.app, false, picked)).resolves.toBe(true);
    expect([s.view.sheet, s.session.inboxItems]).toEqual(["", []]);
    expect(s.session.dayPriorities.map((task) => task.title)).toEqual(["a", "b", "Макет"]);
    expect(s.session.dayOthers).toMatchObject([{ title: "из входящих", moves: "1" }]);
  });

  it("plans a day ahead and leaves its drafts empty when coming back", async () => {
    const s = await openedJournal([anchor]);
    navigate(s.app, "today", "2026-03-12");
    s.plan.first = "Купить билеты";
    await expect(startDay(s.app)).resolves.toBe(true);
    expect([s.view.day, s.session.dayEntry.planned, s.session.dayPriorities.length]).toEqual(["2026-03-12", "yes", 1]);
    navigate(s.app, "today");
    navigate(s.app, "today", "2026-03-12");
    expect([s.plan.intent, s.plan.first]).toEqual(["", ""]);
  });

  it("from the restart page marks the day resumed, adds the agreement and returns to today", async () => {
    const s = await openedJournal([anchor]);
    s.plan.intent = "Вернуться";
    navigate(s.app, "restart");
    expect(s.plan.intent).toBe("Вернуться");
    s.restart.agreement = "Позвонить Оле";
    await expect(startDay(s.app, true)).resolves.toBe(true);
    expect([s.view.page, s.restart.agreement, s.session.dayEntry.resumed]).toEqual(["today", "", "yes"]);
    expect(s.session.dayOthers).toMatchObject([{ title: "Позвонить Оле", person: "Договорённость" }]);
  });

  it("keeps every draft as typed when the save fails", async () => {
    const day = entryFile("day", "2026-03-04", {}, "утро");
    const s = await openedJournal([anchor, day]);
    s.fake.state.failWrite = "No space left on device (os error 28)";
    Object.assign(s.plan, { intent: "Новое", first: "Шаг" });
    s.restart.agreement = "Позвонить";
    await expect(startDay(s.app, true)).resolves.toBe(false);
    expect([s.plan.intent, s.plan.first, s.restart.agreement]).toEqual(["Новое", "Шаг", "Позвонить"]);
  });

  it("writes the day's own file beside a sync tool's conflict copy of it", async () => {
    const copy = entryFile("day", "2026-03-04.sync-conflict-20260304-101500-ABCDEFG", { closed: "yes" }, "копия");
    const s = await openedJournal([anchor, copy]);
    expect(daySection(s.session.dayEntry, s.session.dayTasks, s.plan)).toBe("morning");
    s.plan.intent = "Сегодня";
    await expect(startDay(s.app)).resolves.toBe(true);
    expect(written(s)).toEqual(["Дни/2026-03-04.md"]);
    expect(s.fake.disk.get(copy[0])?.text).toBe(copy[1]);
  });
});
