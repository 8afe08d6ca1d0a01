// The morning form's unsent input, kept per day: a day left half typed finds its text again.
import type { Slice } from "../../foundation/features";
import { view } from "../../foundation/view.svelte";

/** Unsent input of a day that is not in view. */
export interface DayDrafts {
  intent: string;
  first: string;
  input: string;
  letter: string;
}

const empty = (): DayDrafts => ({ intent: "", first: "", input: "", letter: "" });

export const plan = $state({ ...empty(), drafts: {} as Record<string, DayDrafts> });

function current(): DayDrafts {
  return { intent: plan.intent, first: plan.first, input: plan.input, letter: plan.letter };
}

export const planSlice: Slice = {
  reset() {
    Object.assign(plan, empty(), { drafts: {} });
  },
  park() {
    const drafts = Object.fromEntries(Object.entries(plan.drafts).map(([day, kept]) => [day, { ...kept }]));
    return { ...current(), drafts };
  },
  restore(parked) {
    Object.assign(plan, parked);
  },
  showing(_page, from, to) {
    const typed = current();
    if (Object.values(typed).some(Boolean)) plan.drafts[from] = typed;
    else delete plan.drafts[from];
    if (to !== from) Object.assign(plan, empty(), plan.drafts[to]);
  },
  draft() {
    const drafts = { ...plan.drafts, [view.day]: current() };
    const typed = Object.entries(drafts).filter(([, kept]) => Object.values(kept).some(Boolean));
    return typed.length ? Object.fromEntries(typed) : null;
  },
  takeDraft(kept) {
    plan.drafts = { ...(kept as Record<string, DayDrafts>) };
    Object.assign(plan, empty(), plan.drafts[view.day]);
  },
  holdsInput() {
    return Boolean(plan.intent || plan.input || plan.first);
  },
};
