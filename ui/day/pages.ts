// The day's pages: Today, the Inbox, the restart page, and the focus timer's, which its full-window
// view covers while the timer runs.
import Inbox from "@lucide/svelte/icons/inbox";
import RotateCcw from "@lucide/svelte/icons/rotate-ccw";
import Sun from "@lucide/svelte/icons/sun";
import type { Pages } from "../foundation/pages";
import InboxPage from "./inbox/InboxPage.svelte";
import RestartPage from "./restart/RestartPage.svelte";
import TodayPage from "./today/TodayPage.svelte";

export const dayPages = {
  today: {
    label: "Сегодня",
    icon: Sun,
    component: TodayPage,
    sidebar: { group: "main", order: 1 },
    ownHeading: true,
    onToday: true,
    shortcut: { key: "1", does: "Перейти к «Сегодня»" },
  },
  inbox: {
    label: "Входящие",
    icon: Inbox,
    component: InboxPage,
    sidebar: { group: "main", order: 2 },
    shortcut: { key: "2", does: "Перейти во «Входящие»" },
  },
  restart: {
    label: "Перезапуск",
    icon: RotateCcw,
    component: RestartPage,
    sidebar: { group: "lower", order: 1 },
    onToday: true,
  },
  focus: { label: "" },
} satisfies Pages;

type DayPages = typeof dayPages;
declare module "../foundation/pages" {
  interface DeclaredPages extends DayPages {}
}
