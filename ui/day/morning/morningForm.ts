// The morning form of a day without a file.
import type { App } from "../../foundation/app.svelte";
import { addDays } from "../../foundation/dates";
import { entryName, type EntryRecord } from "../../foundation/entries";

/** The sheet `fromInbox` offers the oldest Inbox items, this many. */
const fromInboxLimit = 100;

/** A day ahead is planned; any other is started. */
export function startLabel(app: App, day: string, today: string): string {
  const { translate } = app;
  return day > today ? translate("Сохранить план") : translate("Начать день");
}

export function canStart(intent: string, first: string): boolean {
  return Boolean(intent.trim() || first.trim());
}

/** After three days or more away, today's form offers the restart instead of catching up. */
export function restartOffered(day: string, today: string, lastLived: EntryRecord | undefined): boolean {
  return day === today && !!lastLived && entryName(lastLived) <= addDays(today, -3);
}

export function fromInboxChoices(inboxItems: readonly EntryRecord[]): EntryRecord[] {
  return inboxItems.slice(0, fromInboxLimit);
}
