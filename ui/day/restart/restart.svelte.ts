// The restart page's drafts: the agreement, and the intention once changed on a day that has
// one. Parked with the other drafts while the sample is shown, so what was typed in the real
// journal is still there afterwards.
import type { Slice } from "../../foundation/state.svelte";

export const restartSlice: Slice<{
  agreement: string;
  /** the intention field's text once changed on a day that has an intention; null shows the day's own */
  intention: string | null;
}> = {
  initial: () => ({ agreement: "", intention: null }),
  parks: true,
  draft(restart) {
    return restart.agreement || restart.intention !== null ? { ...restart } : null;
  },
  takeDraft(restart, _app, kept) {
    Object.assign(restart, kept);
  },
};
