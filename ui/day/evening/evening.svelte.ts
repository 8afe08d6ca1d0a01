// What the evening sheet holds besides its copy of the day: the tasks ticked to go on, the
// carried intention and the one step for tomorrow. Every opening starts them afresh, so
// closing the sheet any other way than finishing discards them.
import type { Slice } from "../../foundation/features";

export const evening = $state({ carry: [] as string[], carryIntent: false, step: "" });

function clear(): void {
  Object.assign(evening, { carry: [], carryIntent: false, step: "" });
}

export const eveningSlice: Slice = { reset: clear, sheetOpened: clear };
