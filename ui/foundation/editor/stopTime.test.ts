import { describe, expect, it } from "vitest";
import { stopMinutes, stopText } from "./stopTime";

describe("the stop time", () => {
  it.each<[string | undefined, string]>([
    ["1080", "18:00"],
    ["1055", "17:35"],
    ["545", "09:05"],
    ["0", "00:00"],
    ["1439", "23:59"],
    [" 600 ", "10:00"],
    [undefined, ""],
    ["", ""],
    ["18:00", ""],
    ["-60", ""],
  ])("stop %j shows as %j", (stop, text) => {
    expect(stopText(stop)).toBe(text);
  });

  it.each([
    ["18:00", "1080"],
    ["17:35", "1055"],
    ["09:05", "545"],
    ["00:00", "0"],
    ["23:59", "1439"],
    ["18:30:00", "1110"],
    ["", ""],
    ["late", ""],
  ])("the field %j is saved as %j", (text, stop) => {
    expect(stopMinutes(text)).toBe(stop);
  });
});
