// The day: Today, the Inbox, the evening, the restart page, focus and task actions.
import type { Feature } from "../foundation/features";
import { navigate } from "../foundation/navigation";
import { view } from "../foundation/view.svelte";
import FocusLink from "./FocusLink.svelte";
import { focusSlice, timer } from "./focus.svelte";
import { inboxSlice } from "./inbox.svelte";
import { planSlice } from "./plan.svelte";
import { restartSlice } from "./restart.svelte";
import { resolveSlice } from "./tasks/sheetTexts.svelte";
import TodayPage from "./TodayPage.svelte";

export const day: Feature = {
  pages: { today: TodayPage },
  slices: [planSlice, inboxSlice, restartSlice, focusSlice, resolveSlice],
  sidebar: [FocusLink],
  escape() {
    if (view.page !== "focus") return false;
    navigate(timer.previousPage);
    return true;
  },
};
