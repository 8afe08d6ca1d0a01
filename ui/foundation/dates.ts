// Calendar dates are "YYYY-MM-DD" strings in local time; they compare chronologically as
// strings. Arithmetic goes through local noon, so daylight-saving changes never move a date.

const dayMs = 86_400_000;

function pad(value: number, width = 2): string {
  return String(value).padStart(width, "0");
}

export function localDate(moment: Date = new Date()): string {
  return `${pad(moment.getFullYear(), 4)}-${pad(moment.getMonth() + 1)}-${pad(moment.getDate())}`;
}

export function noonOf(date: string): Date {
  const noon = new Date(2000, 0, 1, 12);
  // setFullYear, unlike the constructor, does not map the years 0 to 99 onto the 1900s.
  noon.setFullYear(Number(date.slice(0, 4)), Number(date.slice(5, 7)) - 1, Number(date.slice(8, 10)));
  return noon;
}

export function addDays(date: string, days: number): string {
  const noon = noonOf(date);
  noon.setDate(noon.getDate() + days);
  return localDate(noon);
}

/** The Monday of the date's week. */
export function weekStart(date: string): string {
  return addDays(date, -((noonOf(date).getDay() + 6) % 7));
}

/** Seasons are 49-day blocks counted from the anchor, also backwards before it. */
export function seasonStart(date: string, anchor: string): string {
  const days = Math.round((noonOf(date).getTime() - noonOf(anchor).getTime()) / dayMs);
  return addDays(anchor, 49 * Math.floor(days / 49));
}

/** The seventh week of a season, days 42 to 48 from its start, is its pause. */
export function isRestWeek(day: string, anchor: string): boolean {
  return day >= addDays(seasonStart(day, anchor), 42);
}

export interface PeriodKeys {
  week: string;
  season: string;
  year: string;
}

export function periodKeys(day: string, anchor: string): PeriodKeys {
  return { week: weekStart(day), season: seasonStart(day, anchor), year: day.slice(0, 4) };
}

export function isDate(text: string): boolean {
  return /^\d{4}-\d{2}-\d{2}$/.test(text) && localDate(noonOf(text)) === text;
}
