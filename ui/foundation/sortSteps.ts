// A stable sort as steps (slices.ts), for lists long enough that sorting them at once would
// hold the window for more than a frame.
import type { Steps } from "./slices";

// Items sorted or merged between two chances to pause.
const stride = 2048;

/**
 * The items in `order`, ties in their order in `items` (as Array.prototype.sort leaves them):
 * runs sorted by the engine, then merged pairwise, pausing every `stride` items.
 */
export function* sortSteps<T>(items: readonly T[], order: (a: T, b: T) => number): Steps<T[]> {
  let from: T[] = [];
  for (let start = 0; start < items.length; start += stride) {
    for (const item of items.slice(start, start + stride).sort(order)) from.push(item);
    yield;
  }
  let to = new Array<T>(from.length);
  for (let width = stride; width < from.length; width *= 2) {
    let k = 0;
    for (let left = 0; left < from.length; left += 2 * width) {
      const middle = Math.min(left + width, from.length);
      const end = Math.min(left + 2 * width, from.length);
      let i = left;
      let j = middle;
      while (k < end) {
        // The left run's item goes first on a tie: that keeps the sort stable.
        to[k++] = j >= end || (i < middle && order(from[i], from[j]) <= 0) ? from[i++] : from[j++];
        if (k % stride === 0) yield;
      }
    }
    [from, to] = [to, from];
  }
  return from;
}
