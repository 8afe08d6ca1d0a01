import type { App } from "../app.svelte";
import type { EntryRecord } from "../entries";
import type { Slice } from "../state.svelte";
import { stopText } from "./stopTime";

export type GoalKind = "week" | "season" | "year";

/** One kept version of the edited entry: its stamp from the host and the parsed record. */
export interface Version {
  stamp: string;
  record: EntryRecord;
}

const initial = () => ({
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
export function editorTyped(app: App): boolean {
  const { view } = app;
  const editor = app.of(editorSlice);
  return (
    view.sheet === "edit" &&
    (JSON.stringify(view.record) !== view.opened ||
      editor.goalText !== "" ||
      editor.stop !== stopText(view.record?.stop))
  );
}

/**
 * The editor's own input besides the sheet record, and the history sheet's versions; the input is
 * kept with the drafts while it is typed.
 */
export const editorSlice: Slice<ReturnType<typeof initial>> = {
  initial,
  draft(editor, app) {
    if (!editorTyped(app)) return null;
    return { stop: editor.stop, goalText: editor.goalText, goalKind: editor.goalKind, newGoal: app.view.newGoal };
  },
  takeDraft(editor, { view }, kept) {
    const { newGoal, ...input } = kept as { stop: string; goalText: string; goalKind: GoalKind; newGoal: boolean };
    Object.assign(editor, input);
    view.newGoal = newGoal;
  },
};
