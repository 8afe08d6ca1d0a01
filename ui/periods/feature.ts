// The longer view: weeks and their review, projects and goals, seasons and the year.
import type { Feature } from "../foundation/features";
import GoalBlock from "./GoalBlock.svelte";
import ProjectBlock from "./ProjectBlock.svelte";
import Promises from "./Promises.svelte";
import { periodPages } from "./pages";
import { projectsSlice } from "./projects.svelte";
import WeeklySheet from "./WeeklySheet.svelte";
import { openWeekly, weeklySlice, weeklyTyped } from "./weekly.svelte";
import WeekStrip from "./WeekStrip.svelte";

export const periods: Feature = {
  pages: periodPages,
  sheets: { weekly: WeeklySheet },
  reopen: { weekly: (app) => openWeekly(app) },
  typed: { weekly: weeklyTyped },
  blocks: { project: ProjectBlock, goal: GoalBlock },
  // The week strip heads the column, the promises follow; the Inbox group comes after them.
  rail: [
    { place: 0, part: WeekStrip },
    { place: 1, part: Promises },
  ],
  slices: [projectsSlice, weeklySlice],
};
