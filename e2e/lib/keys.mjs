// WebDriver key actions for shortcuts: Ctrl, Shift and named keys.
export const CTRL = "\uE009";
export const SHIFT = "\uE008";
export const ESCAPE = "\uE00C";
export const F1 = "\uE031";

/** Presses the keys together, in order, and releases them in reverse. */
export function chord(...keys) {
  return [
    ...keys.map((value) => ({ type: "keyDown", value })),
    ...keys.reverse().map((value) => ({ type: "keyUp", value })),
  ];
}
