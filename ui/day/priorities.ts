// The three-priority rule as the day's own saves apply it: a new task of the day is starred
// only while there is room; done priorities still take their place.
export const maxPriorities = 3;

/** Whether a day that has this many priorities can take one more. */
export function hasRoomForPriority(priorities: number): boolean {
  return priorities < maxPriorities;
}
