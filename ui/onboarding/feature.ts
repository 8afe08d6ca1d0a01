// Learning the program: the welcome screen, the tour, the example and the sample journal.
import type { Feature } from "../foundation/features";
import { tourSlice } from "./tour.svelte";

export const onboarding: Feature = {
  slices: [tourSlice],
};
