import { show } from "../host";
import { reportError } from "../report";
import { session } from "../session.svelte";

/** Shows the journal folder in the file manager. */
export async function showJournalFolder(): Promise<void> {
  try {
    await show(session.token, false);
  } catch (error) {
    reportError(error);
  }
}
