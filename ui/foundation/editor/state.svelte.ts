import type { EntryRecord } from "../entries";
import type { Slice } from "../features";
import { view } from "../view.svelte";
import { stopText } from "./stopTime";

export type GoalKind = "week" | "season" | "year";

/** One kept version of the edited entry: its stamp from the host and the parsed record. */
export interface Version {
  stamp: string;
  record: EntryRecord;
}

/** The editor's own input besides the sheet record, and the history sheet's versions. */
export const editor = $state({
  /** the day's stop time as HH:MM, or empty */
  stop: "",
  goalText: "",
  goalKind: "season" as GoalKind,
  /** the new-goal mode as it was when the history sheet replaced the editor */
  newGoal: false,
  versions: [] as Version[],
  /** how many versions the host returned, readable or not */
  returned: 0,
});

/** Whether the open editor holds input typed since it opened. */
export function editorTyped(): boolean {
  return (
    view.sheet === "edit" &&
    (JSON.stringify(view.record) !== view.opened ||
      editor.goalText !== "" ||
      editor.stop !== stopText(view.record?.stop))
  );
}

/** The editor's own input besides its copy of the entry, kept with the drafts while it is typed. */
export const editorSlice: Slice = {
  reset() {
    Object.assign(editor, { stop: "", goalText: "", goalKind: "season" });
  },
  draft() {
    if (!editorTyped()) return null;
    return { stop: editor.stop, goalText: editor.goalText, goalKind: editor.goalKind, newGoal: view.newGoal };
  },
  takeDraft(kept) {
    const { newGoal, ...input } = kept as { stop: string; goalText: string; goalKind: GoalKind; newGoal: boolean };
    Object.assign(editor, input);
    view.newGoal = newGoal;
  },
};
