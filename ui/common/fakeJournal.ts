// For the features' tests: records made in a line, and a journal opened in front of a fake host in
// an app of its own, so one test's saves never reach the next.
import { kindFolders, type EntryRecord, type Kind } from "../foundation/entries";
import { openJournal } from "../foundation/open";
import { testApp } from "../testApp";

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

/** An app in front of a fake host holding `files`, with the journal open. */
export async function openedJournal(files: Iterable<[string, string]> = []) {
  const { app, fake } = testApp({ files });
  await openJournal(app, "open");
  const { session, view, prefs, shown } = app;
  return { app, fake, session, view, prefs, shown };
}
