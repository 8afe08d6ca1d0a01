// The evening's saves: finishing the day, reopening it and changing the note to self. None of
// them is undoable.
import type { App } from "../../foundation/app.svelte";
import { saveBatch } from "../../foundation/save";
import { navigate } from "../../foundation/navigation";
import { planSlice } from "../morning/plan.svelte";
import { eveningSlice } from "./evening.svelte";
import { eveningBatch } from "./finish";

/** "Завершить день": closes the day of the sheet's copy and shows its closed view. */
export async function finishDay(app: App): Promise<boolean> {
  const { session, view, caches } = app;
  const plan = app.of(planSlice);
  const evening = app.of(eveningSlice);
  const record = view.sheet === "evening" ? view.record : null;
  if (!record) return false;
  const batch = eveningBatch(caches, session.records, {
    record: { ...record },
    dayTasks: session.dayTasks,
    carry: evening.carry,
    carryIntent: evening.carryIntent,
    step: evening.step,
    today: view.today,
  });
  if (!(await saveBatch(app, batch))) return false;
  plan.letter = "";
  navigate(app, "today", view.day);
  return true;
}

/** "Продолжить день": open again; what was written stays, the counts are taken anew next time. */
export function reopenDay(app: App): Promise<boolean> {
  const { session } = app;
  return saveBatch(app, [{ ...session.dayEntry, closed: "", mainCount: "", mainDone: "" }]);
}

/** The closed day's note to self, replaced by the draft as typed. */
export async function saveLetter(app: App): Promise<boolean> {
  const { session } = app;
  const plan = app.of(planSlice);
  if (!plan.letter.trim()) return false;
  const saved = await saveBatch(app, [{ ...session.dayEntry, toSelf: plan.letter }]);
  if (saved) plan.letter = "";
  return saved;
}
