// The morning form's unsent input, kept per day: a day left half typed finds its text again.
import type { Slice } from "../../foundation/state.svelte";

/** Unsent input of a day that is not in view. */
interface DayDrafts {
  intent: string;
  first: string;
  input: string;
  letter: string;
}

const empty = (): DayDrafts => ({ intent: "", first: "", input: "", letter: "" });

type Plan = DayDrafts & { drafts: Record<string, DayDrafts> };

function current(plan: Plan): DayDrafts {
  return { intent: plan.intent, first: plan.first, input: plan.input, letter: plan.letter };
}

export const planSlice: Slice<Plan> = {
  initial: () => ({ ...empty(), drafts: {} }),
  parks: true,
  showing(plan, _app, _page, from, to) {
    const typed = current(plan);
    if (Object.values(typed).some(Boolean)) plan.drafts[from] = typed;
    else delete plan.drafts[from];
    if (to !== from) Object.assign(plan, empty(), plan.drafts[to]);
  },
  draft(plan, { view }) {
    const drafts = { ...plan.drafts, [view.day]: current(plan) };
    const typed = Object.entries(drafts).filter(([, kept]) => Object.values(kept).some(Boolean));
    return typed.length ? Object.fromEntries(typed) : null;
  },
  takeDraft(plan, { view }, kept) {
    plan.drafts = { ...(kept as Record<string, DayDrafts>) };
    Object.assign(plan, empty(), plan.drafts[view.day]);
  },
  holdsInput(plan) {
    return Boolean(plan.intent || plan.input || plan.first);
  },
};
