import type { Caches } from "./caches";
import { isActive, type EntryRecord } from "./entries";
import { isMain } from "./fields";

/** Active priorities one date may hold; every place that stars a task keeps to it. */
export const maxPriorities = 3;

const tooManyPriorities = "Выберите до трёх главных дел";
const tooManyProjects = "Уже пять активных проектов";
const tooManySeasonGoals = "На сезон можно выбрать до трёх целей.";

function isPriority(record: EntryRecord): boolean {
  return record.$kind === "task" && isMain(record) && !!record.date;
}

function isSeasonGoal(record: EntryRecord): boolean {
  return record.$kind === "goal" && record.period === "Сезоны";
}

function countBy(counts: Map<string, number>, key: string): void {
  counts.set(key, (counts.get(key) ?? 0) + 1);
}

/**
 * Tests the journal as it would be after the batch. Archived batch records are never
 * refused, so archiving is always possible. Returns the Russian source of the message.
 */
export function checkLimits(
  caches: Caches,
  records: readonly EntryRecord[],
  batch: readonly EntryRecord[],
): string | undefined {
  // Only what the batch itself adds to can overflow; a batch that adds to nothing (an archive,
  // a day, an unstarred task) needs no count of the journal at all.
  const fresh = batch.filter(isActive);
  const dates = new Set(fresh.filter(isPriority).map((record) => record.date!));
  const seasons = new Set(fresh.filter(isSeasonGoal).map((record) => record.date ?? ""));
  const anyProject = fresh.some((record) => record.$kind === "project");
  if (!dates.size && !seasons.size && !anyProject) return undefined;
  const priorities = new Map<string, number>();
  const seasonGoals = new Map<string, number>();
  let projects = 0;
  const count = (record: EntryRecord) => {
    if (!isActive(record)) return;
    if (isPriority(record)) {
      if (dates.has(record.date!)) countBy(priorities, record.date!);
    } else if (record.$kind === "project") projects++;
    else if (isSeasonGoal(record) && seasons.has(record.date ?? "")) countBy(seasonGoals, record.date ?? "");
  };
  // The journal as it would be after the batch, counted without building it: only the dates
  // the batch stars tasks on, the projects and the goals can be over a limit.
  const changed = new Map(batch.map((record) => [record.$path, record]));
  const { active, tasksByDate } = caches.derived.of(records);
  const held = [...active.project, ...active.goal, ...[...dates].flatMap((date) => tasksByDate.get(date) ?? [])];
  for (const record of held) if (!changed.has(record.$path)) count(record);
  changed.forEach(count);
  for (const record of batch) {
    if (!isActive(record)) continue;
    if (isPriority(record) && priorities.get(record.date!)! > maxPriorities) return tooManyPriorities;
    if (record.$kind === "project" && projects > 5) return tooManyProjects;
    if (isSeasonGoal(record) && seasonGoals.get(record.date ?? "")! > 3) return tooManySeasonGoals;
  }
  return undefined;
}
