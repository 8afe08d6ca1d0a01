import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { entryFile, fakeHost } from "./fakeHost";

/** Fresh session modules with the real translation, in front of a fake host. */
async function opened(files: [string, string][]) {
  vi.resetModules();
  const fake = fakeHost(files);
  (await import("./host")).setHost(fake.host);
  const s = {
    fake,
    ...(await import("./session.svelte")),
    ...(await import("./view.svelte")),
    ...(await import("./open")),
    ...(await import("./save")),
    ...(await import("./report")),
    ...(await import("./prefs.svelte")),
    ...(await import("./message")),
  };
  s.setPref("lang", "ru");
  await s.openJournal("open");
  return s;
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
    ["the notice of a save", (s) => s.saveBatch([{ ...stored(s), done: "yes" }]), ["Сохранено", ""], ["Saved", ""]],
    [
      "a host's conflict refusal shown as a message",
      (s) => s.reportError("conflict Дела/a.md"),
      [conflict, conflict],
      [conflictEn, conflictEn],
    ],
    [
      "a notice with a value, the value kept as typed",
      (s) => s.notify({ source: "«{title}» изменена на двух компьютерах", values: { title: "План {x}" } }),
      ["«План {x}» изменена на двух компьютерах", ""],
      ["“План {x}” was changed on two computers", ""],
    ],
    [
      "a batch over the limits",
      (s) => (s.openSheet("edit", stored(s)), s.saveBatch([{ ...stored(s), main: "yes" }])),
      ["", "Выберите до трёх главных дел"],
      ["", "Choose up to three priorities"],
    ],
    [
      "the notice outside the desktop host",
      (s) => ((s.fake.state.desktop = false), s.openJournal("open")),
      ["Откройте приложение для компьютера", ""],
      ["Open the desktop app", ""],
    ],
    [
      "a system error from the host, shown as it came",
      (s) => s.reportError(missing),
      [missing, missing],
      [missing, missing],
    ],
  ])("%s", async (_name, act, russian, english) => {
    const s = await opened([task, ...priorities]);
    await act(s);
    const drawn = () => [s.view.sheet ? "" : s.shown(s.view.notice), s.shown(s.view.error)];
    expect(drawn()).toEqual(russian);
    s.setPref("lang", "en");
    expect(drawn()).toEqual(english);
    s.setPref("lang", "ru");
    expect(drawn()).toEqual(russian);
  });
});
