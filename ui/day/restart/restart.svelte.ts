// The restart page's agreement draft. Parked with the other drafts while the sample is shown,
// so a commitment typed in the real journal is still there afterwards.
import type { Slice } from "../../foundation/features";

export const restart = $state({ agreement: "" });

export const restartSlice: Slice = {
  reset() {
    restart.agreement = "";
  },
  park() {
    return restart.agreement;
  },
  restore(parked) {
    restart.agreement = parked as string;
  },
  draft() {
    return restart.agreement || null;
  },
  takeDraft(kept) {
    restart.agreement = String(kept);
  },
};
