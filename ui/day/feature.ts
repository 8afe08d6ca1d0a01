// The day: Today, the Inbox, the evening, the restart page, focus and task actions.
import type { Feature } from "../foundation/features";
import { minimizeFocus } from "./focus/actions";
import FocusPage from "./focus/FocusPage.svelte";
import FocusLink from "./focus/FocusLink.svelte";
import { focusSlice } from "./focus/focus.svelte";
import EveningSheet from "./evening/EveningSheet.svelte";
import { eveningSlice, eveningTyped } from "./evening/evening.svelte";
import InboxGroup from "./inbox/InboxGroup.svelte";
import { inboxSlice } from "./inbox/inbox.svelte";
import QuickSheet from "./inbox/QuickSheet.svelte";
import { planSlice } from "./morning/plan.svelte";
import { restartSlice } from "./restart/restart.svelte";
import FromInboxSheet from "./morning/FromInboxSheet.svelte";
import ReplaceSheet from "../common/tasks/ReplaceSheet.svelte";
import ResolveSheet from "../common/tasks/ResolveSheet.svelte";
import TaskMenuSheet from "./tasks/TaskMenuSheet.svelte";
import { openResolve } from "../common/tasks/actions";
import { captureFromDesktop } from "./inbox/capture";
import { listen } from "../foundation/host";
import { rowKeyGroup } from "../common/tasks/rowKeys";
import { resolveSlice } from "../common/tasks/sheetTexts.svelte";
import { dayPages } from "./pages";

export const day: Feature = {
  pages: dayPages,
  sheets: {
    taskmenu: TaskMenuSheet,
    replace: ReplaceSheet,
    resolve: ResolveSheet,
    fromInbox: FromInboxSheet,
    quick: QuickSheet,
    evening: EveningSheet,
  },
  typed: { evening: eveningTyped, quick: (app) => !!app.of(inboxSlice).quick },
  slices: [planSlice, inboxSlice, restartSlice, focusSlice, resolveSlice, eveningSlice],
  sidebar: [FocusLink],
  keys: [rowKeyGroup],
  cover: (app) => (app.view.page === "focus" && app.of(focusSlice).focus ? FocusPage : undefined),
  rail: [{ part: InboxGroup, place: 2 }],
  escape(app) {
    if (app.view.page !== "focus" || !app.of(focusSlice).focus) return false;
    minimizeFocus(app);
    return true;
  },
  reviewMovedTwice: openResolve,
  // A text from `lumeth-day --capture`: given at this start, or sent later to the running window.
  started(app) {
    void captureFromDesktop(app);
    return listen("capture", () => void captureFromDesktop(app));
  },
};
