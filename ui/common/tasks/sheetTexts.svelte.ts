// The resolve sheet's two texts, the step and the person, both emptied each time it opens.
import type { Slice } from "../../foundation/state.svelte";

export const resolveSlice: Slice<{ step: string; person: string }> = {
  initial: () => ({ step: "", person: "" }),
};
