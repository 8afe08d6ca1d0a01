// The task actions as the rows and sheets run them: each builds its batch from the task as the
// journal now holds it and hands it to saveBatch; a successful save closes the open sheet.
import type { EntryRecord } from "../../foundation/entries";
import { saveBatch } from "../../foundation/save";
import { session } from "../../foundation/session.svelte";
import { translate } from "../../foundation/translate";
import { openSheet, view, type SheetId } from "../../foundation/view.svelte";
import { archived, doneToggled, nextDay, rescheduled, toInbox } from "./changes";
import { firstStep, handOff } from "./resolve";
import { isMovedTwice, storedTask, type TaskSave } from "./rules";
import { resolveTexts } from "./sheetTexts.svelte";
import { replaceBatch, starOutcome } from "./star";

async function save(change: TaskSave | null | undefined): Promise<boolean> {
  return change ? saveBatch(change.batch, change.undoable) : false;
}

function stored(task: EntryRecord | null | undefined): EntryRecord | undefined {
  return task ? storedTask(session.records, task) : undefined;
}

/** Builds the change from the task as stored; nothing happens when it is gone. */
function saveStored(task: EntryRecord | null | undefined, build: (current: EntryRecord) => TaskSave | null) {
  const current = stored(task);
  return save(current && build(current));
}

/** The copy the sheet works on; none when that sheet is not open. */
function sheetRecord(sheet: SheetId): EntryRecord | null {
  return view.sheet === sheet ? view.record : null;
}

export function openTaskMenu(task: EntryRecord): void {
  openSheet("taskmenu", { ...task });
}

export function toggleDone(task: EntryRecord): Promise<boolean> {
  return saveStored(task, doneToggled);
}

/** Stars or unstars; a fourth priority of the date opens the replace sheet and saves nothing. */
export async function toggleStar(task: EntryRecord): Promise<boolean> {
  const current = stored(task);
  const outcome = current && !session.busy ? starOutcome(session.records, current) : null;
  if (!outcome) return false;
  if ("save" in outcome) return save(outcome.save);
  openSheet("replace", outcome.replace);
  return false;
}

/** The replace sheet's choice: `givingWay` loses its star to the task being starred. */
export function replacePriority(givingWay: EntryRecord): Promise<boolean> {
  const starred = sheetRecord("replace");
  return save(starred && replaceBatch(session.records, starred, givingWay));
}

/** Opens the resolve sheet on a copy, with both of its texts emptied. */
export function openResolve(task: EntryRecord): void {
  resolveTexts.step = "";
  resolveTexts.person = "";
  openSheet("resolve", { ...task });
}

/** Moves the stored task to the date; a task now moved twice is offered the resolve sheet. */
export async function rescheduleTask(task: EntryRecord, date: string): Promise<boolean> {
  const change = rescheduled(session.records, task, date);
  if (!change || !(await save(change))) return false;
  const moved = stored(change.batch[0]);
  if (moved && isMovedTwice(moved)) openResolve(moved);
  return true;
}

/** "На следующий день": the day after the task's date, or tomorrow for an undated task. */
export function moveToNextDay(task: EntryRecord): Promise<boolean> {
  const current = stored(task);
  return current ? rescheduleTask(current, nextDay(current, view.today)) : Promise.resolve(false);
}

export function returnToInbox(task: EntryRecord): Promise<boolean> {
  return saveStored(task, toInbox);
}

export function archiveTask(task: EntryRecord): Promise<boolean> {
  return saveStored(task, archived);
}

/** After a rewrite the texts are spent. */
function clearResolveTexts(saved: boolean): boolean {
  if (saved) {
    resolveTexts.step = "";
    resolveTexts.person = "";
  }
  return saved;
}

export async function replaceWithFirstStep(): Promise<boolean> {
  const saved = await saveStored(sheetRecord("resolve"), (task) => firstStep(task, resolveTexts.step));
  return clearResolveTexts(saved);
}

export async function planHandoff(): Promise<boolean> {
  const prefix = translate("Передать: ");
  const saved = await saveStored(sheetRecord("resolve"), (task) => handOff(task, resolveTexts.person, prefix));
  return clearResolveTexts(saved);
}

/** "Отпустить в архив" on the resolve sheet. */
export function releaseToArchive(): Promise<boolean> {
  return saveStored(sheetRecord("resolve"), archived);
}
