import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { entryFile } from "./fakeHost";
import { testApp } from "../testApp";
import { openJournal } from "./open";
import { setPref } from "./prefs.svelte";
import { reportError } from "./report";
import { saveBatch } from "./save";
import { notify, openSheet } from "./view.svelte";

/** An app with the real translation in front of a fake host, the journal open. */
async function opened(files: [string, string][]) {
  const { app, fake } = testApp({ files });
  await openJournal(app, "open");
  const { session, view, shown } = app;
  return { app, fake, session, view, shown };
}

type Session = Awaited<ReturnType<typeof opened>>;

const task = entryFile("task", "a", { date: "2026-03-04" });
const priorities = ["p1", "p2", "p3"].map((name) => entryFile("task", name, { date: "2026-03-04", main: "yes" }));
const stored = (s: Session) => s.session.records.find((record) => record.$path === task[0])!;
const conflict = "Файл изменён или перемещён вне Lumeth Day. Оригинал не перезаписан.";
const conflictEn = "The file changed or moved outside Lumeth Day. The original was left untouched.";
const missing = "No such file or directory (os error 2)";

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2026, 2, 4, 10));
});
afterEach(() => vi.useRealTimers());

describe("notices and errors follow the language", () => {
  it.each<[string, (s: Session) => Promise<unknown> | void, [string, string], [string, string]]>([
    [
      "the notice of a save",
      (s) => saveBatch(s.app, [{ ...stored(s), done: "yes" }]),
      ["Сохранено", ""],
      ["Saved", ""],
    ],
    [
      "a host's conflict refusal shown as a message",
      (s) => reportError(s.app, "conflict Дела/a.md"),
      [conflict, conflict],
      [conflictEn, conflictEn],
    ],
    [
      "a notice with a value, the value kept as typed",
      (s) => notify(s.app, { source: "«{title}» изменена на двух компьютерах", values: { title: "План {x}" } }),
      ["«План {x}» изменена на двух компьютерах", ""],
      ["“План {x}” was changed on two computers", ""],
    ],
    [
      "a batch over the limits",
      (s) => (openSheet(s.app, "edit", stored(s)), saveBatch(s.app, [{ ...stored(s), main: "yes" }])),
      ["", "Выберите до трёх главных дел"],
      ["", "Choose up to three priorities"],
    ],
    [
      "the notice outside the desktop host",
      (s) => ((s.fake.state.desktop = false), openJournal(s.app, "open")),
      ["Откройте приложение для компьютера", ""],
      ["Open the desktop app", ""],
    ],
    [
      "a system error from the host, shown as it came",
      (s) => reportError(s.app, missing),
      [missing, missing],
      [missing, missing],
    ],
  ])("%s", async (_name, act, russian, english) => {
    const s = await opened([task, ...priorities]);
    await act(s);
    const drawn = () => [s.view.sheet ? "" : s.shown(s.view.notice), s.shown(s.view.error)];
    expect(drawn()).toEqual(russian);
    setPref(s.app, "lang", "en");
    expect(drawn()).toEqual(english);
    setPref(s.app, "lang", "ru");
    expect(drawn()).toEqual(russian);
  });
});
