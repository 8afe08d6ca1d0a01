// What each feature adds to the shell, declared once in the feature's own folder and handed
// over at start-up: the pages and sheets it draws, the state it owns, and its entries in the
// shell's sidebar and keyboard. The shell knows these declarations, never a feature's fields.
import type { Component } from "svelte";
import type { EntryRecord, Kind } from "./entries";
import { declarePages, type Pages } from "./pages";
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
  /**
   * The slice's unsent input as plain data, to be kept in local storage while it is typed and
   * given back when the same journal opens again after the window closed or the program died;
   * null when there is none.
   */
  draft?(): unknown;
  /** Takes back what draft gave, after the journal opened again. */
  takeDraft?(kept: unknown): void;
  /** Whether unsent input ties the view to its day, so the midnight rollover leaves it alone. */
  holdsInput?(): boolean;
}

/**
 * A group of the "Клавиши" sheet: its heading and each key's presses (each a chord, its keys in
 * the order held, as "Ctrl", "K") with what it does; heading and texts are Russian sources.
 */
export interface KeyGroup {
  title: string;
  keys: { presses: string[][]; does: string }[];
}

/** A group of the right-hand column; groups are drawn by `place`, lowest first. */
export interface RailPart {
  place: number;
  part: Component;
}

export interface Feature {
  /** The feature's pages by id (see pages.ts). */
  pages?: Pages;
  sheets?: Partial<Record<Exclude<SheetId, "">, Component>>;
  slices?: Slice[];
  /** The editor's fields of a kind, drawn between the title and the body. */
  blocks?: Partial<Record<Kind, Component>>;
  rail?: RailPart[];
  /** Drawn in the sidebar below the page list. */
  sidebar?: Component[];
  /** Drawn across the content column under the header. */
  bars?: Component[];
  /** The feature's own keys, listed in the "Клавиши" sheet after those of the features before it. */
  keys?: KeyGroup[];
  /** A view that takes the whole window in place of the workspace while it answers one. */
  cover?(): Component | undefined;
  /** Offered Escape when no sheet is open; answers whether it used the key. */
  escape?(): boolean;
  /**
   * Opens a sheet of the feature's again on the entry as it now stands, after the person took
   * the text on disk over the one typed. A sheet without one opens again on a copy of the entry.
   */
  reopen?: Partial<Record<Exclude<SheetId, "">, (record: EntryRecord) => void>>;
  /**
   * The feature's sheets whose unsent input is kept with the drafts, each with whether it holds
   * input typed since it opened; such a sheet opens again with it when the journal does.
   */
  typed?: Partial<Record<Exclude<SheetId, "">, () => boolean>>;
  /** The review of a task that the editor saved as moved twice. */
  reviewMovedTwice?(task: EntryRecord): void;
  /** The update check that "Проверить обновления…" asks for. */
  checkForUpdates?(): void;
  /** The desktop program has tried to reopen the last journal; answers what stops the feature's timers. */
  started?(): () => void;
}

export const drawn = {
  sheets: {} as Partial<Record<Exclude<SheetId, "">, Component>>,
  sidebar: [] as Component[],
  bars: [] as Component[],
  blocks: {} as Partial<Record<Kind, Component>>,
  rail: [] as Component[],
  keys: [] as KeyGroup[],
};
const reopeners: Partial<Record<Exclude<SheetId, "">, (record: EntryRecord) => void>> = {};
const typedSheets: Partial<Record<Exclude<SheetId, "">, () => boolean>> = {};
const railParts: RailPart[] = [];
const slices: Slice[] = [];
const escapes: (() => boolean)[] = [];
const features: Feature[] = [];

export function registerFeature(feature: Feature): void {
  declarePages(feature.pages ?? {});
  Object.assign(drawn.sheets, feature.sheets);
  drawn.sidebar.push(...(feature.sidebar ?? []));
  drawn.bars.push(...(feature.bars ?? []));
  drawn.keys.push(...(feature.keys ?? []));
  Object.assign(drawn.blocks, feature.blocks);
  Object.assign(reopeners, feature.reopen);
  Object.assign(typedSheets, feature.typed);
  railParts.push(...(feature.rail ?? []));
  drawn.rail = [...railParts].sort((a, b) => a.place - b.place).map((entry) => entry.part);
  slices.push(...(feature.slices ?? []));
  if (feature.escape) escapes.push(feature.escape);
  features.push(feature);
}

/** Whether the open sheet is one whose input is kept, and holds input typed since it opened. */
export function sheetTyped(sheet: Exclude<SheetId, "">): boolean {
  return typedSheets[sheet]?.() ?? false;
}

/** Each slice's unsent input, in registration order. */
export function slicesDrafts(): unknown[] {
  return slices.map((slice) => slice.draft?.() ?? null);
}

/** Gives each slice back its part of what slicesDrafts gave. */
export function takeSlicesDrafts(kept: readonly unknown[]): void {
  slices.forEach((slice, index) => {
    if (kept[index] != null) slice.takeDraft?.(kept[index]);
  });
}

/** The feature's own way of opening the sheet on the entry again, if it has one. */
export function reopenerOf(sheet: Exclude<SheetId, "">): ((record: EntryRecord) => void) | undefined {
  return reopeners[sheet];
}

export function reviewMovedTwice(task: EntryRecord): void {
  for (const feature of features) feature.reviewMovedTwice?.(task);
}

export function checkForUpdates(): void {
  for (const feature of features) feature.checkForUpdates?.();
}

/** Tells every feature the desktop program has started; answers what stops them all. */
export function started(): () => void {
  const stops = features.map((feature) => feature.started?.());
  return () => {
    for (const stop of stops) stop?.();
  };
}

/** The first feature's view that covers the workspace now, if any. */
export function coverView(): Component | undefined {
  for (const feature of features) {
    const cover = feature.cover?.();
    if (cover) return cover;
  }
  return undefined;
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
