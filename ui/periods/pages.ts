// The longer view's pages: the week, the season and the year (one page drawing the period in
// view), the projects and the review hub.
import CalendarDays from "@lucide/svelte/icons/calendar-days";
import CircleCheck from "@lucide/svelte/icons/circle-check";
import Folder from "@lucide/svelte/icons/folder";
import Grid2x2 from "@lucide/svelte/icons/grid-2x2";
import Layers from "@lucide/svelte/icons/layers";
import type { Pages } from "../foundation/pages";
import PeriodPage from "./PeriodPage.svelte";
import ProjectsPage from "./ProjectsPage.svelte";
import ReviewPage from "./ReviewPage.svelte";

export const periodPages = {
  week: {
    label: "Неделя",
    icon: CalendarDays,
    component: PeriodPage,
    sidebar: { group: "main", order: 3 },
    ownHeading: true,
    shortcut: { key: "3", does: "Перейти к неделе" },
  },
  projects: { label: "Проекты", icon: Folder, component: ProjectsPage, sidebar: { group: "more", order: 5 } },
  season: {
    label: "Сезон",
    icon: Layers,
    component: PeriodPage,
    sidebar: { group: "more", order: 6 },
    ownHeading: true,
  },
  year: { label: "Год", icon: Grid2x2, component: PeriodPage, sidebar: { group: "more", order: 7 }, ownHeading: true },
  review: { label: "Ревью", icon: CircleCheck, component: ReviewPage, sidebar: { group: "more", order: 8 } },
} satisfies Pages;

type PeriodPages = typeof periodPages;
declare module "../foundation/pages" {
  interface DeclaredPages extends PeriodPages {}
}
