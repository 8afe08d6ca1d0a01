// Where the tour and the one-minute example stand; every sheet opens at their start.
import type { Slice } from "../foundation/features";

const initial = () => ({ step: 0, lessonAnswer: -1 });

export const tour = $state(initial());

export const tourSlice: Slice = {
  reset() {
    Object.assign(tour, initial());
  },
  sheetOpened() {
    Object.assign(tour, initial());
  },
};
