// The three-priority rule as the day's own saves apply it: a new task of the day is starred
// only while there is room; done priorities still take their place.
import { maxPriorities } from "../foundation/limits";

/** Whether a day that has this many priorities can take one more. */
export function hasRoomForPriority(priorities: number): boolean {
  return priorities < maxPriorities;
}
