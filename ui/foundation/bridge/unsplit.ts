// The split form of a large listing (README, "Large answers"): the byte 0x1E, the texts' total
// size in bytes, a line feed, the texts one after another, then the listing's JSON with each
// text's size in bytes ("bytes") in its record's place.
import { nextTurn, type Pause } from "./pause";
import { parseSliced } from "./skeleton";

interface Sized {
  path: string;
  bytes: number;
  hash?: string | null;
}

const isSized = (file: unknown): file is Sized => typeof (file as Sized | null)?.bytes === "number";

/**
 * The listing in `bytes`, each file's text decoded alone from its bytes, so the page holds no copy
 * of the whole journal beside the texts. It is parsed and decoded in slices with `pause` between
 * them, so no long task holds the page.
 */
export async function unsplit(bytes: Uint8Array, pause: Pause = nextTurn): Promise<unknown> {
  const decoder = new TextDecoder();
  const line = bytes.indexOf(10);
  let at = line + 1;
  const texts = Number(decoder.decode(bytes.subarray(1, line)));
  // The texts follow the records of the JSON when it is an array, else of the arrays it holds.
  return parseSliced(bytes.subarray(at + texts), pause, (file) =>
    isSized(file)
      ? { path: file.path, text: decoder.decode(bytes.subarray(at, (at += file.bytes))), hash: file.hash }
      : file,
  );
}
