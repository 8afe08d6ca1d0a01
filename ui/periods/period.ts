// What the week, season and year pages derive from the day in view and the journal: headings,
// where the chevrons lead, the landscape's lines and the goals of the period.
import type { App } from "../foundation/app.svelte";
import { addDays } from "../foundation/dates";
import { kindFolders, type EntryRecord } from "../foundation/entries";

export type PeriodKind = "week" | "season" | "year";

const longLabel: Intl.DateTimeFormatOptions = { day: "numeric", month: "short", year: "numeric" };

/** Days from a week's or a season's start to its last day. */
const lastDay = { week: 6, season: 41 } as const;

/** Season days from the start on which the rest week begins and ends. */
const restFrom = 42;
const restTo = 48;

export const isPeriodKind = (page: string): page is PeriodKind =>
  page === "week" || page === "season" || page === "year";

/** The first and last day, the last with its year; a year is its number. */
export function periodHeading(app: App, kind: PeriodKind, key: string): string {
  const { formatDate } = app;
  if (kind === "year") return key;
  return `${formatDate(key)} – ${formatDate(addDays(key, lastDay[kind]), longLabel)}`;
}

/** The day in view after a chevron: a week or a season on from the same weekday, a year to its January 1. */
export function shiftedDay(kind: PeriodKind, day: string, step: -1 | 1): string {
  if (kind === "week") return addDays(day, 7 * step);
  if (kind === "season") return addDays(day, 49 * step);
  return `${String(Number(day.slice(0, 4)) + step).padStart(4, "0")}-01-01`;
}

/** The landscape's small line; a season's names its work and its rest dates. */
export function landscapeSmall(app: App, kind: PeriodKind, key: string): string {
  const { translate, formatDate } = app;
  if (kind !== "season") return translate("Намерение и итоги");
  const rest = `${formatDate(addDays(key, restFrom))}${translate(" по ")}${formatDate(addDays(key, restTo))}`;
  return translate("Шесть недель работы · Пауза с ") + rest;
}

export const questions: Record<PeriodKind, string> = {
  week: "Что сделает эту неделю хорошей?",
  season: "Что завершить за шесть недель?",
  year: "Кем я хочу стать?",
};

export const goalHeadings: Record<PeriodKind, string> = {
  week: "Цели недели",
  season: "Цели сезона",
  year: "Цели года",
};

/** The period's active goals in journal order. */
export function periodGoals(goals: readonly EntryRecord[], kind: PeriodKind, key: string): EntryRecord[] {
  const folder = kindFolders[kind];
  return goals.filter((goal) => goal.period === folder && goal.date === key);
}

export interface Progress {
  text: string;
  max: number;
  value: number;
}

function numberOf(text: string | null | undefined): number {
  const value = Number(text?.trim() || NaN);
  return Number.isFinite(value) ? value : NaN;
}

/** A measured goal's count and bar; a goal without a target has none. */
export function goalProgress(goal: EntryRecord): Progress | null {
  const target = goal.target?.trim() ?? "";
  if (!target) return null;
  const value = goal.value?.trim() || "0";
  const unit = goal.unit?.trim() ?? "";
  const max = numberOf(target);
  const count = numberOf(value);
  return {
    text: `${value} / ${target}${unit ? ` ${unit}` : ""}`,
    max: max > 0 ? max : 1,
    value: Number.isNaN(count) ? 0 : count,
  };
}
