import type { EntryRecord } from "../entries";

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
