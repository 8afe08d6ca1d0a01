// The resolve sheet's step text. Its person text is the restart page's agreement draft: one
// value, as both ask for one line before a promise is made anew.
import type { Slice } from "../../foundation/features";

export const resolveTexts = $state({ step: "" });

export const resolveSlice: Slice = {
  reset() {
    resolveTexts.step = "";
  },
};
