// The evening's saves: finishing the day, reopening it and changing the note to self. None of
// them is undoable.
import { saveBatch } from "../../foundation/save";
import { navigate } from "../../foundation/navigation";
import { session } from "../../foundation/session.svelte";
import { view } from "../../foundation/view.svelte";
import { plan } from "../morning/plan.svelte";
import { evening } from "./evening.svelte";
import { eveningBatch } from "./finish";

/** "Завершить день": closes the day of the sheet's copy and shows its closed view. */
export async function finishDay(): Promise<boolean> {
  const record = view.sheet === "evening" ? view.record : null;
  if (!record) return false;
  const batch = eveningBatch(session.records, {
    record: { ...record },
    dayTasks: session.dayTasks,
    carry: evening.carry,
    carryIntent: evening.carryIntent,
    step: evening.step,
    today: view.today,
  });
  if (!(await saveBatch(batch))) return false;
  plan.letter = "";
  navigate("today", view.day);
  return true;
}

/** "Продолжить день": open again; what was written stays, the counts are taken anew next time. */
export function reopenDay(): Promise<boolean> {
  return saveBatch([{ ...session.dayEntry, closed: "", mainCount: "", mainDone: "" }]);
}

/** The closed day's note to self, replaced by the draft as typed. */
export async function saveLetter(): Promise<boolean> {
  if (!plan.letter.trim()) return false;
  const saved = await saveBatch([{ ...session.dayEntry, toSelf: plan.letter }]);
  if (saved) plan.letter = "";
  return saved;
}
