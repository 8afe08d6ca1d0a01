// The restart page's agreement and the resolve sheet's person: one value, as both ask for one
// line before a promise is made anew.
import type { Slice } from "../foundation/features";

export const restart = $state({ agreement: "" });

export const restartSlice: Slice = {
  reset() {
    restart.agreement = "";
  },
};
