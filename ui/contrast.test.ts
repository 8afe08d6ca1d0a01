// The colour tokens of style.css measured against each other in both themes: text needs 4.5:1 on
// the surfaces it sits on, and the marks that show a control or its focus need 3:1 (WCAG 2.2 AA).
import { readFileSync } from "node:fs";
import { describe, expect, test } from "vitest";

const css = readFileSync(new URL("./style.css", import.meta.url), "utf8");

type Rgba = [number, number, number, number];

function parse(hex: string): Rgba {
  const digits = hex.slice(1);
  const pairs = digits.length <= 4 ? [...digits].map((d) => d + d) : digits.match(/../g)!;
  const [r, g, b, a = "ff"] = pairs;
  return [parseInt(r, 16), parseInt(g, 16), parseInt(b, 16), parseInt(a, 16) / 255];
}

/** The colour in the theme from the light-dark() pair that follows `start` in the style sheet. */
function themed(start: string, theme: "light" | "dark"): Rgba {
  const match = new RegExp(`${start}\\s*light-dark\\((#[0-9a-f]+),\\s*(#[0-9a-f]+)\\)`, "i").exec(css);
  if (!match) throw new Error(`no light-dark() pair after ${start}`);
  return parse(theme === "light" ? match[1] : match[2]);
}

const token = (name: string, theme: "light" | "dark") => themed(`--${name}:`, theme);

/** A translucent colour laid over an opaque one. */
function over(top: Rgba, base: Rgba): Rgba {
  const a = top[3];
  return [0, 1, 2].map((i) => top[i] * a + base[i] * (1 - a)).concat(1) as Rgba;
}

function luminance([r, g, b]: Rgba): number {
  const linear = (c: number) => (c / 255 <= 0.04045 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4);
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

function ratio(a: Rgba, b: Rgba): number {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

test("the ratio follows the WCAG formula", () => {
  expect(ratio(parse("#000"), parse("#fff"))).toBeCloseTo(21, 5);
  expect(ratio(parse("#767676"), parse("#fff"))).toBeCloseTo(4.54, 2);
  expect(ratio(parse("#777"), parse("#777"))).toBe(1);
});

/** [foreground, background, least ratio]; "hover" is laid over the paper as the page shows it. */
const pairs: [string, string, number][] = [
  ["ink", "paper", 4.5],
  ["ink", "rail", 4.5],
  ["ink", "mint", 4.5],
  ["ink", "hover", 4.5],
  ["muted", "paper", 4.5],
  ["muted", "rail", 4.5],
  ["muted", "mint", 4.5],
  ["green", "paper", 4.5],
  ["green", "rail", 4.5],
  ["green", "mint", 4.5],
  ["green", "hover", 4.5],
  // the field's underline and the focus ring against the page
  ["muted", "paper", 3],
  ["green", "paper", 3],
];

describe.each(["light", "dark"] as const)("in the %s theme", (theme) => {
  const paper = token("paper", theme);
  const colour = (name: string) => (name === "hover" ? over(token("hover", theme), paper) : token(name, theme));

  test.each(pairs)("%s on %s reaches %d:1", (fore, back, least) => {
    expect(ratio(colour(fore), colour(back))).toBeGreaterThanOrEqual(least);
  });

  test("a sheet's error text reaches 4.5:1 on the sheet's paper", () => {
    expect(ratio(themed("\\.error \\{\\s*color:", theme), paper)).toBeGreaterThanOrEqual(4.5);
  });

  test("a chosen answer's edge reaches 3:1 on the paper round it and on its own fill", () => {
    const tokenIn = (rule: string, property: string) => {
      const body = new RegExp(`^${rule} \\{([^}]*)\\}`, "m").exec(css)![1];
      return token(new RegExp(`${property}: var\\(--([a-z]+)\\)`).exec(body)![1], theme);
    };
    const edge = tokenIn("\\.border\\.chosen", "border-color");
    expect(ratio(edge, paper)).toBeGreaterThanOrEqual(3);
    expect(ratio(edge, tokenIn("\\.chosen", "background"))).toBeGreaterThanOrEqual(3);
  });

  test("a priority's star reaches 3:1 on the row, hovered too", () => {
    const gold = parse(/\.gold \{\s*color: (#[0-9a-f]+)/.exec(css)![1]);
    expect(ratio(gold, paper)).toBeGreaterThanOrEqual(3);
    expect(ratio(gold, colour("hover"))).toBeGreaterThanOrEqual(3);
  });
});

test("white text on the primary button reaches 4.5:1, hovered too", () => {
  const white = parse("#fff");
  for (const shade of [
    /\.primary \{[^}]*background: (#[0-9a-f]+)/,
    /\.primary:hover \{[^}]*background: (#[0-9a-f]+)/,
  ]) {
    expect(ratio(white, parse(shade.exec(css)![1]))).toBeGreaterThanOrEqual(4.5);
  }
});
