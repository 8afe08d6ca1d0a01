// The one-minute example's steps: what each asks and when it may go on.

export const minuteQuestions = [
  "Что сегодня важно?",
  "Как отметить сделанное?",
  "Что хочется запомнить?",
  "День Колвара завершён",
] as const;

export const advanceLabels = ["Начать день", "Перейти к вечеру", "Сохранить итог"] as const;

export interface Example {
  task: string;
  ticked: boolean;
  line: string;
}

/** Whether the step's button may move on: a task named, then ticked, then a line written. */
export function canAdvance(step: number, example: Example): boolean {
  if (!example.task.trim()) return false;
  if (step === 1) return example.ticked;
  if (step === 2) return example.line.trim() !== "";
  return step === 0;
}
