import { describe, expect, it } from "vitest";
import type { EntryRecord } from "../../foundation/entries";
import { task } from "../../common/tasks/testTasks";
import { leftShown, minutesLeft, sampleMinute, stopSuggestion } from "./suggestion";

const today = "2026-03-04";
const at = (hours: number, minutes: number) => new Date(2026, 2, 4, hours, minutes, 30);
const day = (fields: Record<string, string>): EntryRecord => ({
  title: today,
  $path: `Дни/${today}.md`,
  $kind: "day",
  $body: "",
  $hash: "h",
  ...fields,
});

/** The title proposed with stop 18:00 at the clock, among the other tasks of the day. */
function proposed(clock: Date, others: EntryRecord[], fields: Record<string, string> = { stop: "1080" }, tips = true) {
  const entry = day(fields);
  const left = minutesLeft(entry, clock, false);
  return stopSuggestion(entry, others, { tips, day: today, today, minutesLeft: left })?.title;
}

describe("the stop-time suggestion", () => {
  const long = task("long", { minutes: "150" });
  const short = task("short", { minutes: "20" });
  const hour = task("hour", { minutes: "45" });

  it.each<[string, Date, EntryRecord[], string | undefined]>([
    ["25 minutes left: the 45-minute task, not the 20-minute one", at(17, 35), [short, hour], "hour"],
    ["121 minutes left: too early", at(15, 59), [long], undefined],
    ["120 minutes left: the 150-minute task", at(16, 0), [long], "long"],
    ["an hour past: every task with a duration", at(19, 0), [short, long], "short"],
    ["61 minutes past: too late", at(19, 1), [short], undefined],
    ["a done task is passed over", at(17, 35), [task("done", { minutes: "45", done: "yes" }), hour], "hour"],
    [
      "no duration, zero or a hand edit never qualify",
      at(19, 0),
      [task("none"), task("zero", { minutes: "0" }), task("text", { minutes: "час" })],
      undefined,
    ],
  ])("%s", (_, clock, others, title) => {
    expect(proposed(clock, others)).toBe(title);
  });

  it.each<[string, Record<string, string>, boolean]>([
    ["tips off", { stop: "1080" }, false],
    ["no stop time", {}, true],
    ["declined for the day", { stop: "1080", dismiss: "yes" }, true],
    ["a stop time that is not a number", { stop: "18:00" }, true],
  ])("is not made with %s", (_, fields, tips) => {
    expect(proposed(at(0, 10), [task("any", { minutes: "600" })], fields, tips)).toBeUndefined();
    expect(proposed(at(17, 35), [hour], fields, tips)).toBeUndefined();
  });

  it("is made only for today", () => {
    const entry = day({ stop: "1080" });
    const left = minutesLeft(entry, at(17, 35), false);
    const tomorrow = { tips: true, day: "2026-03-05", today, minutesLeft: left };
    expect(stopSuggestion(entry, [hour], tomorrow)).toBeUndefined();
  });

  it("reads the clock at 17:35 in the sample journal, and shows no negative minutes", () => {
    expect(minutesLeft(day({ stop: "1080" }), at(9, 0), true)).toBe(1080 - sampleMinute);
    expect(minutesLeft(day({ stop: "1080" }), at(19, 0), false)).toBe(-60);
    expect([leftShown(25), leftShown(-60), leftShown(0)]).toEqual([25, 0, 0]);
  });
});
