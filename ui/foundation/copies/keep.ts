// The text of a conflict copy is kept in its entry's history as soon as the program sees it, so
// that nothing depends on the sync tool keeping the copy (Syncthing keeps ten per file at most).
import type { App } from "../app.svelte";
import { entryName } from "../entries";
import { settle } from "../host";
import { reportError } from "../report";
import { recordAt } from "../positions";
import { notify } from "../view.svelte";

/** Asks the host to keep the text of every copy not kept yet in this opening; tells the person once per copy. */
export function keepCopies(app: App): void {
  const { session, caches } = app;
  const token = session.token;
  for (const copy of session.copies) {
    const key = `${copy.record.$path}\n${copy.record.$hash}`;
    if (session.keptCopies.has(key)) continue;
    session.keptCopies.add(key);
    settle(token, copy.of, copy.record.$path, false).then(
      () => {
        if (session.token !== token) return;
        const entry = recordAt(caches, session.records, copy.of);
        const title = entry ? entry.title || entryName(entry) : entryName(copy.record);
        notify(app, { source: "«{title}» изменена на двух компьютерах", values: { title } });
      },
      (error) => {
        session.keptCopies.delete(key);
        if (session.token === token) reportError(app, error);
      },
    );
  }
}
