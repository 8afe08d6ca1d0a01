// The weekly review: five answers stored on the week's entry, the chosen outcome handed on to
// the next week's entry as its `previous`.
import type { Caches } from "../foundation/caches";
import { addDays } from "../foundation/dates";
import { entryName, namedEntry, type EntryRecord } from "../foundation/entries";

const reviewFields = ["bright", "agreements", "release", "outcome", "simplify"] as const;

export const reviewQuestions = [
  "Что на этой неделе вас порадовало?",
  "О чём нужно договориться заново?",
  "Что можно отпустить?",
  "Один результат следующей недели",
  "Что упростить в самой системе?",
];

/** An answer of blanks only is stored as typed, but says nothing to join or hand on. */
function said(answer: string): string {
  return answer.trim() ? answer : "";
}

export function answersOf(week: EntryRecord): string[] {
  return reviewFields.map((field) => week[field] ?? "");
}

/** The reflection the review writes: the answers given, in question order. */
export function joinedAnswers(answers: readonly string[]): string {
  return answers.map(said).filter(Boolean).join(" · ");
}

/**
 * What saving the review writes. `joinedAtOpening` is the join of the answers as stored when
 * the sheet opened: a reflection that still equals it (or is empty) is the review's own and
 * follows the new answers; one the user wrote in the editor is left as it is.
 */
export function reviewBatch(
  caches: Caches,
  records: readonly EntryRecord[],
  working: EntryRecord,
  answers: readonly string[],
  joinedAtOpening: string,
): EntryRecord[] {
  const week: EntryRecord = { ...working };
  reviewFields.forEach((field, index) => (week[field] = answers[index] ?? ""));
  if (!week.review || week.review === joinedAtOpening) week.review = joinedAnswers(answers);
  const next = namedEntry(caches, records, "week", addDays(entryName(working), 7));
  const outcome = said(week.outcome ?? "");
  if ((next.previous ?? "") === outcome) return [week];
  return [week, { ...next, previous: outcome }];
}
