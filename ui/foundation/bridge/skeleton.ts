// The listing's JSON at the end of the split form, parsed in slices: the lists it holds can be as
// large as a megabyte for every few thousand files, and one JSON.parse of all of it would hold the
// page for a long task. The bytes are scanned once for the elements of those lists, and each run
// of about pieceBytes of whole elements is parsed alone.
import { sliceMs, type Pause } from "./pause";

const pieceBytes = 256 << 10;
const scanStep = 1 << 16;

interface List {
  start: number; // just after its "["
  end: number; // at its "]"
  pieces: [number, number][];
}

/** Where the string that opens at `quote` closes: the next quote that no backslash escapes. */
function stringEnd(bytes: Uint8Array, quote: number): number {
  for (let at = bytes.indexOf(0x22, quote + 1); at !== -1; at = bytes.indexOf(0x22, at + 1)) {
    let backslashes = 0;
    while (bytes[at - 1 - backslashes] === 0x5c) backslashes++;
    if (backslashes % 2 === 0) return at;
  }
  return bytes.length;
}

/**
 * Finds the lists of the listing: the JSON itself when it is an array, else the arrays that are
 * its object's values; with each one's runs of whole elements.
 */
async function findLists(bytes: Uint8Array, pause: Pause): Promise<List[]> {
  let first = 0;
  while (first < bytes.length && bytes[first] <= 0x20) first++;
  const listDepth = bytes[first] === 0x5b ? 1 : 2;
  const lists: List[] = [];
  let list: List | null = null;
  let piece = 0;
  let depth = 0;
  let until = performance.now() + sliceMs;
  let checked = 0;
  for (let at = 0; at < bytes.length; at++) {
    if (at - checked >= scanStep) {
      checked = at;
      if (performance.now() > until) {
        await pause();
        until = performance.now() + sliceMs;
      }
    }
    const byte = bytes[at];
    if (byte === 0x22) at = stringEnd(bytes, at);
    else if (byte === 0x5b || byte === 0x7b) {
      depth++;
      if (byte === 0x5b && depth === listDepth) {
        list = { start: at + 1, end: at + 1, pieces: [] };
        piece = at + 1;
      }
    } else if (byte === 0x5d || byte === 0x7d) {
      if (list && depth === listDepth) {
        if (at > piece) list.pieces.push([piece, at]);
        list.end = at;
        lists.push(list);
        list = null;
      }
      depth--;
    } else if (byte === 0x2c && list && depth === listDepth && at - piece >= pieceBytes) {
      list.pieces.push([piece, at]);
      piece = at + 1;
    }
  }
  return lists;
}

/**
 * The value of the JSON in `bytes`, parsed in slices with `pause` between them; each element of
 * its lists passes through `each` on its way in, in their order.
 */
export async function parseSliced(
  bytes: Uint8Array,
  pause: Pause,
  each: (element: unknown) => unknown,
): Promise<unknown> {
  const decoder = new TextDecoder();
  const lists = await findLists(bytes, pause);
  // The JSON with its lists left empty: small enough to parse at once.
  let shell = "";
  let from = 0;
  for (const list of lists) {
    shell += decoder.decode(bytes.subarray(from, list.start));
    from = list.end;
  }
  const value: unknown = JSON.parse(shell + decoder.decode(bytes.subarray(from)));
  const targets = (
    Array.isArray(value) ? [value] : Object.values(value as object).filter(Array.isArray)
  ) as unknown[][];
  let until = performance.now() + sliceMs;
  for (const [index, list] of lists.entries()) {
    const target = targets[index];
    for (const [start, end] of list.pieces) {
      for (const element of JSON.parse(`[${decoder.decode(bytes.subarray(start, end))}]`) as unknown[])
        target.push(each(element));
      if (performance.now() > until) {
        await pause();
        until = performance.now() + sliceMs;
      }
    }
  }
  return value;
}
