import { describe, expect, it } from "vitest";
import { testApp } from "../testApp";
import { tickClock, type ClockView } from "./clock";
import { draggedWidth, steppedWidth } from "./divider";
import { keyName, resized, shortcutOf, type KeyPress } from "./keys";

// The keys that open a page are the features' page declarations, which an app declares.
testApp();

const press = (code: string, key: string, ctrlKey = true, shiftKey = false): KeyPress => ({
  code,
  key,
  ctrlKey,
  shiftKey,
});

describe("shortcuts by physical key", () => {
  it.each([
    ["Latin N", press("KeyN", "n"), true, { matched: true, action: "quick" }],
    ["Cyrillic layout on the N key", press("KeyN", "т"), true, { matched: true, action: "quick" }],
    ["Cyrillic layout on the K key", press("KeyK", "л"), true, { matched: true, action: "search" }],
    ["comma on a Russian layout produces б", press("Comma", "б"), false, { matched: true, action: "settings" }],
    ["Ctrl+O without a journal", press("KeyO", "щ"), false, { matched: true, action: "open" }],
    ["Ctrl+= raises the size", press("Equal", "="), false, { matched: true, action: "bigger" }],
    ["Ctrl++ raises the size", press("Equal", "+", true, true), false, { matched: true, action: "bigger" }],
    ["Ctrl+- lowers it", press("Minus", "-"), false, { matched: true, action: "smaller" }],
    ["Ctrl+0 resets it", press("Digit0", "0"), false, { matched: true, action: "normal" }],
    ["Ctrl+1 goes to today", press("Digit1", "1"), true, { matched: true, action: "today" }],
    ["Ctrl+3 goes to the week", press("Digit3", "3"), true, { matched: true, action: "week" }],
    ["Ctrl+Shift+E opens the evening", press("KeyE", "E", true, true), true, { matched: true, action: "evening" }],
    ["Ctrl+Shift+E on a Russian layout", press("KeyE", "У", true, true), true, { matched: true, action: "evening" }],
    ["Ctrl+E alone is ours but does nothing", press("KeyE", "e"), true, { matched: true }],
    ["Ctrl+N needs an open journal", press("KeyN", "n"), false, { matched: false }],
    ["no Ctrl, no shortcut", press("KeyN", "n", false), true, { matched: false }],
    ["Ctrl+Q is the window's, not the page's", press("KeyQ", "q"), true, { matched: false }],
    ["Ctrl+W is the window's too", press("KeyW", "ц"), true, { matched: false }],
    ["Ctrl+? lists the keys", press("Slash", "?", true, true), false, { matched: true, action: "keys" }],
    [
      "Ctrl+? on a Russian layout, where it types a comma",
      press("Slash", ",", true, true),
      false,
      { matched: true, action: "keys" },
    ],
    [
      "Ctrl+? where the layout puts ? on the 7",
      press("Digit7", "?", true, true),
      true,
      { matched: true, action: "keys" },
    ],
    ["Ctrl+/ without Shift is not ours", press("Slash", "/"), true, { matched: false }],
    ["Ctrl+. on a Russian layout is not ours", press("Slash", "."), true, { matched: false }],
  ])("%s", (_, key, journalOpen, expected) => {
    expect(shortcutOf(key, journalOpen)).toEqual(expected);
  });

  it("names keys by letter, comma or character", () => {
    expect([keyName(press("KeyZ", "я")), keyName(press("Comma", "б")), keyName(press("Digit2", '"'))]).toEqual([
      "z",
      ",",
      '"',
    ]);
  });

  it.each([
    [19, "bigger", 19],
    [18, "bigger", 19],
    [12, "smaller", 12],
    [15, "smaller", 14],
    [17, "normal", 14],
  ] as const)("size %i %s gives %i", (size, action, expected) => {
    expect(resized(size, action)).toBe(expected);
  });
});

describe("the sidebar divider", () => {
  it.each([
    [500, 1220, 380],
    [100, 1220, 184],
    [300, 1220, 300],
    [300, 700, 234],
  ])("dragged to %i in a window %i wide stops at %i", (x, width, expected) => {
    expect(draggedWidth(x, width)).toBe(expected);
  });

  it("arrow keys step by 10 within 184 to 380", () => {
    expect([steppedWidth(375, 10), steppedWidth(188, -10), steppedWidth(228, 10)]).toEqual([380, 184, 238]);
  });
});

describe("the clock tick", () => {
  const at = (date: string, time = "23:59") => new Date(`${date}T${time}:00`);
  const clock = (over: Partial<ClockView> = {}): ClockView => ({
    now: at("2026-03-02"),
    today: "2026-03-02",
    day: "2026-03-02",
    sheet: "",
    ...over,
  });

  it("rolls today and the day in view over at midnight", () => {
    const view = clock();
    tickClock(view, at("2026-03-03", "00:00"));
    expect([view.today, view.day]).toEqual(["2026-03-03", "2026-03-03"]);
  });

  it.each([
    ["another day is in view", { day: "2026-02-27" }, false],
    ["a sheet is open", { sheet: "edit" }, false],
    ["unsent input ties the view to its day", {}, true],
  ])("keeps the day in view when %s", (_, over, holdsInput) => {
    const view = clock(over);
    const before = view.day;
    tickClock(view, at("2026-03-03", "00:00"), holdsInput);
    expect([view.today, view.day]).toEqual(["2026-03-03", before]);
  });

  it("moves the clock only when the minute changes", () => {
    const view = clock({ now: at("2026-03-02", "10:15") });
    const first = view.now;
    tickClock(view, new Date(first.getTime() + 20_000));
    expect(view.now).toBe(first);
    const later = new Date(first.getTime() + 60_000);
    tickClock(view, later);
    expect(view.now).toBe(later);
  });
});
