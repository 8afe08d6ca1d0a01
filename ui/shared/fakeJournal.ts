// For the features' tests: records made in a line, and a journal opened in front of a fake host
// with fresh session modules, so one test's saves never reach the next.
import { vi } from "vitest";
import { kindFolders, type EntryRecord, type Kind } from "../foundation/entries";
import { fakeHost } from "../foundation/fakeHost";

let uids = 0;

/** An entry as read from a file named `name`; `$hash` null makes it one never written. */
export function record(kind: Kind, name: string, fields: Partial<EntryRecord> = {}): EntryRecord {
  return {
    uid: `00000000-0000-4000-8000-${(++uids).toString(16).padStart(12, "0")}`,
    title: name,
    $path: `${kindFolders[kind]}/${name}.md`,
    $kind: kind,
    $body: "",
    $hash: "h",
    ...fields,
  };
}

export async function openedJournal(files: Iterable<[string, string]> = []) {
  vi.resetModules();
  const fake = fakeHost(files);
  (await import("../foundation/host")).setHost(fake.host);
  const modules = {
    ...(await import("../foundation/session.svelte")),
    ...(await import("../foundation/view.svelte")),
    ...(await import("../foundation/open")),
    ...(await import("../foundation/navigation")),
    ...(await import("../foundation/message")),
    ...(await import("../foundation/prefs.svelte")),
  };
  modules.prefs.lang = "ru";
  (await import("../features")).registerFeatures();
  await modules.openJournal("open");
  return { fake, ...modules };
}
