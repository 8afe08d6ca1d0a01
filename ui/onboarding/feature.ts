// Learning the program: the welcome screen, the tour, the example and the sample journal.
import type { Feature } from "../foundation/features";
import MinuteSheet from "./MinuteSheet.svelte";
import SampleBar from "./SampleBar.svelte";
import SampleBox from "./SampleBox.svelte";
import TourSheet from "./TourSheet.svelte";
import { tourSlice } from "./tour.svelte";

export const onboarding: Feature = {
  sheets: { tour: TourSheet, minute: MinuteSheet },
  slices: [tourSlice],
  bars: [SampleBar],
  sidebar: [SampleBox],
};
