// What each feature adds to the shell, declared once in the feature's own folder and handed
// over at start-up: the pages and sheets it draws, the state it owns, and its entries in the
// shell's sidebar and keyboard. The shell knows these declarations, never a feature's fields.
import type { Component } from "svelte";
import type { EntryRecord } from "./entries";
import type { PageId, SheetId } from "./view.svelte";

/** View state a feature owns, and what becomes of it at the moments the shell knows of. */
export interface Slice {
  /** Back to the state of a fresh session: every change of session calls it. */
  reset(): void;
  /** A copy of what leaving the sample journal gives back; the real session's part of it. */
  park?(): unknown;
  /** Puts a parked copy back when the sample journal is left. */
  restore?(parked: unknown): void;
  /** A page is about to be shown for the day `to`; `from` is the day in view until now. */
  showing?(page: PageId, from: string, to: string): void;
  /** A sheet opens. */
  sheetOpened?(): void;
  /** Whether unsent input ties the view to its day, so the midnight rollover leaves it alone. */
  holdsInput?(): boolean;
}

export interface Feature {
  pages?: Partial<Record<PageId, Component>>;
  sheets?: Partial<Record<Exclude<SheetId, "">, Component>>;
  slices?: Slice[];
  /** Drawn in the sidebar below the page list. */
  sidebar?: Component[];
  /** Groups drawn in the right-hand column, in registration order. */
  rail?: Component[];
  /** Offered Escape when no sheet is open; answers whether it used the key. */
  escape?(): boolean;
  /** The review of a task that the editor saved as moved twice. */
  reviewMovedTwice?(task: EntryRecord): void;
  /** The update check that "Проверить обновления…" asks for. */
  checkForUpdates?(): void;
}

export const drawn = {
  pages: {} as Partial<Record<PageId, Component>>,
  sheets: {} as Partial<Record<Exclude<SheetId, "">, Component>>,
  sidebar: [] as Component[],
  rail: [] as Component[],
};
const slices: Slice[] = [];
const escapes: (() => boolean)[] = [];
const features: Feature[] = [];

export function registerFeature(feature: Feature): void {
  Object.assign(drawn.pages, feature.pages);
  Object.assign(drawn.sheets, feature.sheets);
  drawn.sidebar.push(...(feature.sidebar ?? []));
  drawn.rail.push(...(feature.rail ?? []));
  slices.push(...(feature.slices ?? []));
  if (feature.escape) escapes.push(feature.escape);
  features.push(feature);
}

export function reviewMovedTwice(task: EntryRecord): void {
  for (const feature of features) feature.reviewMovedTwice?.(task);
}

export function checkForUpdates(): void {
  for (const feature of features) feature.checkForUpdates?.();
}

export function resetSlices(): void {
  for (const slice of slices) slice.reset();
}

/** What sample mode parks, one copy per slice in registration order. */
export function parkSlices(): unknown[] {
  return slices.map((slice) => slice.park?.());
}

export function restoreSlices(parked: unknown[]): void {
  slices.forEach((slice, index) => slice.restore?.(parked[index]));
}

export function showing(page: PageId, from: string, to: string): void {
  for (const slice of slices) slice.showing?.(page, from, to);
}

export function sheetOpened(): void {
  for (const slice of slices) slice.sheetOpened?.();
}

export function holdsInput(): boolean {
  return slices.some((slice) => slice.holdsInput?.());
}

export function escape(): boolean {
  return escapes.some((handler) => handler());
}
