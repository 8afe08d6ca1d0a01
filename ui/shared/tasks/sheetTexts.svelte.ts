// The resolve sheet's two texts, the step and the person, both emptied each time it opens.
import type { Slice } from "../../foundation/features";

export const resolveTexts = $state({ step: "", person: "" });

export const resolveSlice: Slice = {
  reset() {
    resolveTexts.step = "";
    resolveTexts.person = "";
  },
};
