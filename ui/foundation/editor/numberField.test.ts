import { describe, expect, it } from "vitest";
import { fieldNumber, numberText } from "./numberField";

describe("a number field", () => {
  it.each<[string, number | null, string]>([
    ["an exponent", 1e3, "1000"],
    ["a leading zero", 15, "15"],
    ["a trailing fraction of zero", 1, "1"],
    ["the largest allowed", 1440, "1440"],
    ["a fraction the step refuses, kept as it is", 1.5, "1.5"],
    ["a number below the range, kept as it is", -5, "-5"],
    ["negative zero", -0, "0"],
    ["a number too large for plain String()", 1e21, "1000000000000000000000"],
    ["a number too small for plain String()", 1e-7, "0.0000001"],
    ["an empty field", null, ""],
    ["an unreadable field", NaN, ""],
    ["infinity", Infinity, ""],
  ])("stores %s as %j", (_name, value, text) => {
    expect(numberText(value)).toBe(text);
  });

  it.each<[string | undefined, number | null]>([
    ["45", 45],
    [" 45 ", 45],
    ["1000", 1000],
    ["", null],
    ["  ", null],
    [undefined, null],
    ["много", null],
  ])("shows the stored text %j as %j", (text, value) => {
    expect(fieldNumber(text)).toBe(value);
  });
});
