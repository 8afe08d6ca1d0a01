import { describe, expect, it } from "vitest";
import { rowAction, type RowKeyPress } from "./rowKeys";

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
