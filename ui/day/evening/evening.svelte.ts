// What the evening sheet holds besides its copy of the day: the tasks ticked to go on, the
// carried intention and the one step for tomorrow. Every opening starts them afresh, so
// closing the sheet any other way than finishing discards them.
import type { Slice } from "../../foundation/features";
import { view } from "../../foundation/view.svelte";

export const evening = $state({ carry: [] as string[], carryIntent: false, step: "" });

function clear(): void {
  Object.assign(evening, { carry: [], carryIntent: false, step: "" });
}

/** Whether the evening sheet holds input typed since it opened, its copy of the day among it. */
export function eveningTyped(): boolean {
  return (
    JSON.stringify(view.record) !== view.opened || !!evening.step || evening.carryIntent || evening.carry.length > 0
  );
}

export const eveningSlice: Slice = {
  reset: clear,
  sheetOpened: clear,
  draft() {
    return view.sheet === "evening" ? { ...evening, carry: [...evening.carry] } : null;
  },
  takeDraft(kept) {
    Object.assign(evening, kept);
  },
};
