// The restart page's drafts: the agreement, and the intention once changed on a day that has
// one. Parked with the other drafts while the sample is shown, so what was typed in the real
// journal is still there afterwards.
import type { Slice } from "../../foundation/features";

export const restart = $state({
  agreement: "",
  /** the intention field's text once changed on a day that has an intention; null shows the day's own */
  intention: null as string | null,
});

export const restartSlice: Slice = {
  reset() {
    restart.agreement = "";
    restart.intention = null;
  },
  park() {
    return { ...restart };
  },
  restore(parked) {
    Object.assign(restart, parked);
  },
  draft() {
    return restart.agreement || restart.intention !== null ? { ...restart } : null;
  },
  takeDraft(kept) {
    Object.assign(restart, kept);
  },
};
