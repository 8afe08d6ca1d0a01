import { describe, expect, it } from "vitest";
import { translations } from "../../foundation/translations";
import { rowAction, rowKeyGroup, rowKeys, type RowKeyPress } from "./rowKeys";

const press = (code: string, key: string, held: Partial<RowKeyPress> = {}): RowKeyPress => ({
  code,
  key,
  ctrlKey: false,
  altKey: false,
  metaKey: false,
  shiftKey: false,
  repeat: false,
  ...held,
});

describe("the task row's keys", () => {
  it.each<[string, RowKeyPress, ReturnType<typeof rowAction>]>([
    ["D marks done", press("KeyD", "d"), "done"],
    ["S stars", press("KeyS", "s"), "star"],
    ["M opens the menu", press("KeyM", "m"), "menu"],
    ["the same physical keys on a Russian layout", press("KeyD", "в"), "done"],
    ["a layout with its d elsewhere goes by the physical key", press("KeyF", "d"), null],
    ["Ctrl+D stays the system's", press("KeyD", "d", { ctrlKey: true }), null],
    ["Shift+S is not the star", press("KeyS", "S", { shiftKey: true }), null],
    ["Alt+M is not the menu", press("KeyM", "m", { altKey: true }), null],
    ["a held key does not toggle again and again", press("KeyD", "d", { repeat: true }), null],
    ["Space is left to the focused button", press("Space", " "), null],
    ["Enter is left to the focused button", press("Enter", "Enter"), null],
  ])("%s", (_, key, action) => {
    expect(rowAction(key)).toBe(action);
  });
});

describe("the row's keys in the keyboard shortcuts sheet", () => {
  it("are listed by the letters the row hears, each heard as its action", () => {
    const listed = rowKeyGroup.keys.map((row) => row.presses.flat());
    expect(listed).toEqual([[rowKeys.done], [rowKeys.star], [rowKeys.menu]]);
    expect(listed.map(([letter]) => rowAction(press(`Key${letter}`, letter.toLowerCase())))).toEqual([
      "done",
      "star",
      "menu",
    ]);
  });

  it("have an English text for the heading and every line", () => {
    const texts = [rowKeyGroup.title, ...rowKeyGroup.keys.map((row) => row.does)];
    expect(texts.filter((text) => !Object.hasOwn(translations, text))).toEqual([]);
  });
});
