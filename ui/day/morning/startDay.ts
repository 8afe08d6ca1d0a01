// The morning form's save (and the restart page's, with the resumed flag).
import type { App } from "../../foundation/app.svelte";
import type { EntryRecord } from "../../foundation/entries";
import { navigate } from "../../foundation/navigation";
import { saveBatch } from "../../foundation/save";
import { morningBatch } from "./morningBatch";
import { planSlice } from "./plan.svelte";
import { restartSlice } from "../restart/restart.svelte";

/**
 * Saves the morning plan of the day in view, not undoable. Only a stored plan clears the
 * drafts; after a refusal or a failure they stay as typed.
 */
export async function startDay(app: App, resumed = false, picked?: EntryRecord): Promise<boolean> {
  const { session, view } = app;
  const plan = app.of(planSlice);
  const restart = app.of(restartSlice);
  const day = view.day;
  const batch = morningBatch(app, session.records, {
    day,
    today: view.today,
    dayEntry: session.dayEntry,
    priorities: session.dayPriorities.length,
    intent: plan.intent,
    first: plan.first,
    resumed,
    agreement: restart.agreement,
    retyped: restart.intention,
    picked,
  });
  if (!(await saveBatch(app, batch))) return false;
  plan.intent = "";
  plan.first = "";
  restart.agreement = "";
  restart.intention = null;
  // The day that was saved, even if the clock moved today on while the save ran.
  navigate(app, "today", day);
  return true;
}
