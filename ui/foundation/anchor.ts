// The season anchor: the entry that fixes where the first season starts. Until it exists the
// season grid follows today's Monday, so whatever saves something keyed by a season start
// writes the anchor at that same Monday, and the key stays valid when the next week begins.
import type { App } from "./app.svelte";
import { anchorPath, newEntry, seasonAnchor, type EntryRecord } from "./entries";
import { recordAt } from "./positions";

/** The season anchor starting on a Monday; its title is in the language of the moment. */
export function anchorEntry(app: App, monday: string): EntryRecord {
  const { translate } = app;
  return { ...newEntry("season", translate("Начало сезонов"), "Начало"), date: monday };
}

function keyedBySeason(record: EntryRecord): boolean {
  if (record.$kind === "goal") return record.period === "Сезоны";
  return record.$kind === "season" && record.$path !== anchorPath;
}

/** The batch, with the anchor at the date in force added when it saves a season's entry or goal. */
export function anchoredBatch(
  app: App,
  records: readonly EntryRecord[],
  batch: readonly EntryRecord[],
  today: string,
): readonly EntryRecord[] {
  const { caches } = app;
  const anchored = (record: EntryRecord) => record.$path === anchorPath;
  if (!batch.some(keyedBySeason) || recordAt(caches, records, anchorPath) || batch.some(anchored)) return batch;
  return [...batch, anchorEntry(app, seasonAnchor(caches, records, today))];
}
