// What the evening sheet holds besides its copy of the day: the tasks ticked to go on, the
// carried intention and the one step for tomorrow. Every opening starts them afresh, so
// closing the sheet any other way than finishing discards them.
import type { App } from "../../foundation/app.svelte";
import type { Slice } from "../../foundation/state.svelte";

const initial = () => ({ carry: [] as string[], carryIntent: false, step: "" });

/** Whether the evening sheet holds input typed since it opened, its copy of the day among it. */
export function eveningTyped(app: App): boolean {
  const { view } = app;
  const evening = app.of(eveningSlice);
  return (
    JSON.stringify(view.record) !== view.opened || !!evening.step || evening.carryIntent || evening.carry.length > 0
  );
}

export const eveningSlice: Slice<ReturnType<typeof initial>> = {
  initial,
  sheetOpened(evening) {
    Object.assign(evening, initial());
  },
  draft(evening, { view }) {
    return view.sheet === "evening" ? { ...evening, carry: [...evening.carry] } : null;
  },
  takeDraft(evening, _app, kept) {
    Object.assign(evening, kept);
  },
};
