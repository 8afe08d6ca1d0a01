import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { parseEntry } from "../../foundation/entries";
import { entryFile } from "../../foundation/fakeHost";
import { openedJournal } from "../fakeJournal";
import { Caches } from "../../foundation/caches";
import { navigate } from "../../foundation/navigation";
import { enterSample, leaveSample } from "../../foundation/sample";
import { undoLast } from "../../foundation/save";
import { toToday } from "../inbox/process";
import { startDay } from "../morning/startDay";
import { archiveSelected, oldItemsOf, promisesOf } from "./restart";

const caches = new Caches();

const today = "2026-03-04";
const anchor = entryFile("season", "Начало", { date: "2026-01-05" });
const item = (name: string, created: string, fields: Record<string, string> = {}) =>
  entryFile("task", name, { title: name, uid: `00000000-0000-4000-8000-0000000000${name}`, created, ...fields });

async function restartOn(files: [string, string][]) {
  const s = await openedJournal([anchor, ...files]);
  const modules = {
    ...s,
  };
  navigate(s.app, "restart");
  s.fake.calls.length = 0;
  const onDisk = (path: string) => parseEntry(caches, { path, ...s.fake.disk.get(path)! })!;
  const old = () => oldItemsOf(s.session.inboxItems, s.view.today).map((entry) => entry.title);
  return { ...modules, onDisk, old };
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2026, 2, 4, 10));
});
afterEach(() => vi.useRealTimers());

describe("the old Inbox items", () => {
  it("lists items created more than 21 days ago and promised to nobody, oldest first", async () => {
    const s = await restartOn([
      item("21", "2026-02-11"),
      item("22", "2026-02-10"),
      item("40", "2026-01-23"),
      item("ee", "2026-01-23", { person: "Оля" }),
      item("dd", "2026-01-23", { date: today }),
    ]);
    expect(s.old()).toEqual(["40", "22"]);
  });

  it("archives the ticked items in one batch that a single undo brings back", async () => {
    const s = await restartOn([item("aa", "2026-01-02"), item("bb", "2026-01-03"), item("cc", "2026-01-04")]);
    s.view.archiveSelection = ["00000000-0000-4000-8000-0000000000aa", "00000000-0000-4000-8000-0000000000cc"];
    await expect(archiveSelected(s.app)).resolves.toBe(true);
    expect([s.old(), s.view.archiveSelection, s.fake.commands()]).toEqual([["bb"], [], ["write"]]);
    await expect(undoLast(s.app)).resolves.toBe(true);
    expect(s.old()).toEqual(["aa", "bb", "cc"]);
  });

  it("leaves an item that was dated elsewhere after it was ticked, and drops it from the selection", async () => {
    const s = await restartOn([item("aa", "2026-01-02"), item("bb", "2026-01-03")]);
    s.view.archiveSelection = ["00000000-0000-4000-8000-0000000000aa", "00000000-0000-4000-8000-0000000000bb"];
    navigate(s.app, "inbox");
    await toToday(s.app, s.session.inboxItems[0]);
    navigate(s.app, "restart");
    await expect(archiveSelected(s.app)).resolves.toBe(true);
    const [dated, archived] = [s.onDisk("Дела/aa.md"), s.onDisk("Дела/bb.md")];
    expect([dated.date, dated.archived, archived.archived]).toEqual([today, undefined, "yes"]);
    expect(s.view.archiveSelection).toEqual([]);
  });
});

describe("returning to today", () => {
  it("with every field blank still starts today, marked resumed", async () => {
    const s = await restartOn([]);
    await expect(startDay(s.app, true)).resolves.toBe(true);
    expect(s.onDisk(`Дни/${today}.md`)).toMatchObject({ resumed: "yes", $body: "" });
    expect([s.view.page, s.view.day]).toEqual(["today", today]);
  });

  it.each([
    [
      "keeps a body that holds text and an attachment",
      "Утро\n\n![план](Вложения/план.png)\n",
      "Утро\n\n![план](Вложения/план.png)\n",
    ],
    ["writes the intention into a blank body", " \n", "Вернуться к письму"],
  ])("%s", async (_, body, written) => {
    const s = await restartOn([entryFile("day", today, {}, body)]);
    s.plan.intent = " Вернуться к письму ";
    await expect(startDay(s.app, true)).resolves.toBe(true);
    expect(s.onDisk(`Дни/${today}.md`)).toMatchObject({ resumed: "yes", $body: written });
  });

  it("writes the intention typed over today's, and the draft goes once it is stored", async () => {
    const s = await restartOn([entryFile("day", today, {}, "Утро")]);
    s.restart.intention = " Вернуться к письму ";
    await expect(startDay(s.app, true)).resolves.toBe(true);
    expect(s.onDisk(`Дни/${today}.md`)).toMatchObject({ resumed: "yes", $body: "Вернуться к письму" });
    expect(s.restart.intention).toBeNull();
  });

  it("lists the promises, the typed agreement among them", async () => {
    const s = await restartOn([
      item("a1", "2026-03-01", { person: "Оля", date: "2026-03-06" }),
      item("a2", "2026-03-01", { person: "Аня", done: "yes" }),
    ]);
    s.restart.agreement = "Перенести встречу";
    await startDay(s.app, true);
    expect(promisesOf(s.session.activeTasks).map((t) => [t.person, t.title])).toEqual([
      ["Оля", "a1"],
      ["Договорённость", "Перенести встречу"],
    ]);
  });
});

describe("the restart's drafts", () => {
  it("are parked with the other drafts while the sample is shown", async () => {
    const s = await restartOn([]);
    Object.assign(s.restart, { agreement: "Перенести встречу", intention: "Спокойно" });
    enterSample(s.app, 0);
    expect({ ...s.restart }).toEqual({ agreement: "", intention: null });
    leaveSample(s.app);
    expect({ ...s.restart }).toEqual({ agreement: "Перенести встречу", intention: "Спокойно" });
  });
});
