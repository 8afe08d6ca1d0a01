// For the day's tests: the features' test journal, with the day's own modules at hand.
import { openedJournal as openedFoundation } from "../shared/fakeJournal";

export { record } from "../shared/fakeJournal";

export async function openedJournal(files: Iterable<[string, string]> = []) {
  const opened = await openedFoundation(files);
  return {
    ...opened,
    ...(await import("./morning/plan.svelte")),
    ...(await import("./restart/restart.svelte")),
    ...(await import("./morning/startDay")),
    ...(await import("./today/addTask")),
  };
}
