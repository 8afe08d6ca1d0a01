// The box that asks which of two texts of one entry to keep: after a save refused because the
// file changed on disk, or for a sync tool's copy from another computer. Whichever is chosen, the
// other text stays reachable, in the file or in the entry's history.
import type { App } from "../app.svelte";
import type { EntryRecord } from "../entries";
import type { Slice } from "../state.svelte";

export type Choice = "mine" | "theirs" | "";

export const conflictPiece: Slice<{
  open: boolean;
  /** the box's heading, a source text */
  heading: string;
  /** the other text as it stands; null when its file is gone */
  theirs: EntryRecord | null;
  /** what takes the person's choice while the box is open */
  answer: ((choice: Choice) => void) | undefined;
}> = {
  initial: () => ({ open: false, heading: "", theirs: null, answer: undefined }),
};

/** Shows the box and answers the person's choice; "" when the box was closed without one. */
export function askConflict(app: App, heading: string, theirs: EntryRecord | null): Promise<Choice> {
  const conflict = app.of(conflictPiece);
  conflict.answer?.("");
  conflict.heading = heading;
  conflict.theirs = theirs;
  conflict.open = true;
  return new Promise((resolve) => (conflict.answer = resolve));
}

export function answerConflict(app: App, choice: Choice): void {
  const conflict = app.of(conflictPiece);
  const resolve = conflict.answer;
  conflict.answer = undefined;
  conflict.open = false;
  conflict.theirs = null;
  resolve?.(choice);
}
