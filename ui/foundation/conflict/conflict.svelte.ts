// The box that asks which of two texts of one entry to keep: after a save refused because the
// file changed on disk, or for a sync tool's copy from another computer. Whichever is chosen, the
// other text stays reachable, in the file or in the entry's history.
import type { EntryRecord } from "../entries";

export type Choice = "mine" | "theirs" | "";

export const conflict = $state({
  open: false,
  /** the box's heading, a source text */
  heading: "",
  /** the other text as it stands; null when its file is gone */
  theirs: null as EntryRecord | null,
});

let answer: ((choice: Choice) => void) | undefined;

/** Shows the box and answers the person's choice; "" when the box was closed without one. */
export function askConflict(heading: string, theirs: EntryRecord | null): Promise<Choice> {
  answer?.("");
  conflict.heading = heading;
  conflict.theirs = theirs;
  conflict.open = true;
  return new Promise((resolve) => (answer = resolve));
}

export function answerConflict(choice: Choice): void {
  const resolve = answer;
  answer = undefined;
  conflict.open = false;
  conflict.theirs = null;
  resolve?.(choice);
}
