// A number field's text is whatever was typed ("1e3", "015", "1.0"); entries store the plain
// decimal text of the number the field holds.

// Made on first use: a number format loads the locale data, which start-up does not need.
let decimal: Intl.NumberFormat | undefined;

/**
 * "1e3" is stored as "1000", "015" as "15", "1.0" as "1". An empty or unreadable field (null
 * or NaN) gives "", which leaves the entry's field empty. A number the field's limits refuse,
 * such as 1.5 or 0, is stored as it is rather than rounded: the field marks it and the form
 * will not submit it, so what the user sees is what the limits judge.
 */
export function numberText(value: number | null): string {
  return value !== null && Number.isFinite(value)
    ? (decimal ??= new Intl.NumberFormat("en-US", { useGrouping: false, maximumFractionDigits: 20 })).format(value + 0)
    : "";
}

/** The number a stored text puts into a number field; an empty or unreadable text leaves it empty. */
export function fieldNumber(text: string | null | undefined): number | null {
  const value = text?.trim() ? Number(text) : NaN;
  return Number.isFinite(value) ? value : null;
}
