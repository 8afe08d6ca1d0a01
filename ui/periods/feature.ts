// The longer view: weeks and their review, projects and goals, seasons and the year.
import type { Feature } from "../foundation/features";
import { projectsSlice } from "./projects.svelte";

export const periods: Feature = {
  slices: [projectsSlice],
};
