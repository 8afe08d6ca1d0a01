// The task actions as the rows and sheets run them: each builds its batch from the task as the
// journal now holds it and hands it to saveBatch; a successful save closes the open sheet.
import type { App } from "../../foundation/app.svelte";
import type { EntryRecord } from "../../foundation/entries";
import { saveBatch } from "../../foundation/save";
import { openSheet, type SheetId } from "../../foundation/view.svelte";
import { archived, doneToggled, nextDay, rescheduled, toInbox } from "./changes";
import { firstStep, handOff } from "./resolve";
import { isMovedTwice, storedTask, type TaskSave } from "./rules";
import { resolveSlice } from "./sheetTexts.svelte";
import { replaceBatch, starOutcome } from "./star";

async function save(app: App, change: TaskSave | null | undefined): Promise<boolean> {
  return change ? saveBatch(app, change.batch, change.undoable) : false;
}

function stored(app: App, task: EntryRecord | null | undefined): EntryRecord | undefined {
  const { session, caches } = app;
  return task ? storedTask(caches, session.records, task) : undefined;
}

/** Builds the change from the task as stored; nothing happens when it is gone. */
function saveStored(app: App, task: EntryRecord | null | undefined, build: (current: EntryRecord) => TaskSave | null) {
  const current = stored(app, task);
  return save(app, current && build(current));
}

/** The copy the sheet works on; none when that sheet is not open. */
function sheetRecord(app: App, sheet: SheetId): EntryRecord | null {
  const { view } = app;
  return view.sheet === sheet ? view.record : null;
}

export function openTaskMenu(app: App, task: EntryRecord): void {
  openSheet(app, "taskmenu", { ...task });
}

export function toggleDone(app: App, task: EntryRecord): Promise<boolean> {
  return saveStored(app, task, doneToggled);
}

/** Stars or unstars; a fourth priority of the date opens the replace sheet and saves nothing. */
export async function toggleStar(app: App, task: EntryRecord): Promise<boolean> {
  const { session, caches } = app;
  const current = stored(app, task);
  const outcome = current && !session.busy ? starOutcome(caches, session.records, current) : null;
  if (!outcome) return false;
  if ("save" in outcome) return save(app, outcome.save);
  openSheet(app, "replace", outcome.replace);
  return false;
}

/** The replace sheet's choice: `givingWay` loses its star to the task being starred. */
export function replacePriority(app: App, givingWay: EntryRecord): Promise<boolean> {
  const { session, caches } = app;
  const starred = sheetRecord(app, "replace");
  return save(app, starred && replaceBatch(caches, session.records, starred, givingWay));
}

/** Opens the resolve sheet on a copy, with both of its texts emptied. */
export function openResolve(app: App, task: EntryRecord): void {
  const resolveTexts = app.of(resolveSlice);
  resolveTexts.step = "";
  resolveTexts.person = "";
  openSheet(app, "resolve", { ...task });
}

/** Moves the stored task to the date; a task now moved twice is offered the resolve sheet. */
export async function rescheduleTask(app: App, task: EntryRecord, date: string): Promise<boolean> {
  const { session, caches } = app;
  const change = rescheduled(caches, session.records, task, date);
  if (!change || !(await save(app, change))) return false;
  const moved = stored(app, change.batch[0]);
  if (moved && isMovedTwice(moved)) openResolve(app, moved);
  return true;
}

/** "На следующий день": the day after the task's date, or tomorrow for an undated task. */
export function moveToNextDay(app: App, task: EntryRecord): Promise<boolean> {
  const { view } = app;
  const current = stored(app, task);
  return current ? rescheduleTask(app, current, nextDay(current, view.today)) : Promise.resolve(false);
}

export function returnToInbox(app: App, task: EntryRecord): Promise<boolean> {
  return saveStored(app, task, toInbox);
}

export function archiveTask(app: App, task: EntryRecord): Promise<boolean> {
  return saveStored(app, task, archived);
}

/** After a rewrite the texts are spent. */
function clearResolveTexts(app: App, saved: boolean): boolean {
  const resolveTexts = app.of(resolveSlice);
  if (saved) {
    resolveTexts.step = "";
    resolveTexts.person = "";
  }
  return saved;
}

export async function replaceWithFirstStep(app: App): Promise<boolean> {
  const resolveTexts = app.of(resolveSlice);
  const saved = await saveStored(app, sheetRecord(app, "resolve"), (task) => firstStep(task, resolveTexts.step));
  return clearResolveTexts(app, saved);
}

export async function planHandoff(app: App): Promise<boolean> {
  const { translate } = app;
  const resolveTexts = app.of(resolveSlice);
  const prefix = translate("Передать: ");
  const saved = await saveStored(app, sheetRecord(app, "resolve"), (task) =>
    handOff(task, resolveTexts.person, prefix),
  );
  return clearResolveTexts(app, saved);
}

/** "Отпустить в архив" on the resolve sheet. */
export function releaseToArchive(app: App): Promise<boolean> {
  return saveStored(app, sheetRecord(app, "resolve"), archived);
}
