// The editor of an entry with a copy from another computer asks which of the two texts the
// entry keeps. The copy's text is already in the entry's history, so either way both stay
// reachable; removing the copy is what tells the sync tool the conflict is settled.
import type { App } from "../app.svelte";
import { askConflict } from "../conflict/conflict.svelte";
import type { EntryRecord } from "../entries";
import { settle } from "../host";
import { recordAt } from "../positions";
import { reportError } from "../report";
import { saveBatch } from "../save";
import type { Copy } from "./copies";

/** The copy's content as a new text of the entry: the entry's file, uid and hash. */
function takenCopy(entry: EntryRecord, copy: Copy): EntryRecord {
  return { ...copy.record, uid: entry.uid, $path: entry.$path, $hash: entry.$hash };
}

async function removeCopy(app: App, copy: Copy): Promise<boolean> {
  const { session } = app;
  try {
    await settle(session.token, copy.of, copy.record.$path, true);
  } catch (error) {
    reportError(app, error);
    return false;
  }
  session.copies = session.copies.filter((held) => held !== copy);
  return true;
}

/**
 * While the editor is open on the entry, offers its copies one at a time. `reopen` opens the
 * editor again on the entry as stored, after the copy's text was taken.
 */
export async function offerCopies(app: App, path: string, reopen: (record: EntryRecord) => void): Promise<void> {
  const { session, view, caches } = app;
  for (;;) {
    const copy = session.copies.find((held) => held.of === path);
    if (!copy || view.sheet !== "edit" || view.record?.$path !== path) return;
    const choice = await askConflict(app, "Версия с другого компьютера", copy.record);
    if (choice === "mine") {
      if (!(await removeCopy(app, copy))) return;
      continue;
    }
    if (choice !== "theirs") return;
    const entry = recordAt(caches, session.records, path);
    if (!entry || !(await saveBatch(app, [takenCopy(entry, copy)]))) return;
    if (!(await removeCopy(app, copy))) return;
    const stored = recordAt(caches, session.records, path);
    if (stored) reopen(stored);
    return;
  }
}
