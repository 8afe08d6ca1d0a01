// The split form of a large listing (README, "Large answers"): the byte 0x1E, the texts' total
// size in bytes, a line feed, the texts one after another, then the listing's JSON with each
// text's size in bytes ("bytes") in its record's place.
import { nextTurn, sliceMs, type Pause } from "./pause";

interface Sized {
  path: string;
  bytes: number;
  hash?: string | null;
}

const isSized = (file: unknown): file is Sized => typeof (file as Sized | null)?.bytes === "number";

/**
 * The listing in `bytes`, each file's text decoded alone from its bytes, so the page holds no copy
 * of the whole journal beside the texts. The texts are decoded in slices with `pause` between
 * them, so no long task holds the page.
 */
export async function unsplit(bytes: Uint8Array, pause: Pause = nextTurn): Promise<unknown> {
  const decoder = new TextDecoder();
  const line = bytes.indexOf(10);
  let at = line + 1;
  const texts = Number(decoder.decode(bytes.subarray(1, line)));
  const value: unknown = JSON.parse(decoder.decode(bytes.subarray(at + texts)));
  let until = performance.now() + sliceMs;
  // The texts follow the records of the JSON when it is an array, else of the arrays it holds.
  for (const list of Array.isArray(value) ? [value] : Object.values(value as object)) {
    if (!Array.isArray(list)) continue;
    for (let i = 0; i < list.length; i++) {
      const file: unknown = list[i];
      if (!isSized(file)) continue;
      list[i] = { path: file.path, text: decoder.decode(bytes.subarray(at, (at += file.bytes))), hash: file.hash };
      if (i % 64 === 0 && performance.now() > until) {
        await pause();
        until = performance.now() + sliceMs;
      }
    }
  }
  return value;
}
