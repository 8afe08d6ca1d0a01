// What each feature adds to the shell, declared once in the feature's own folder and handed
// over at start-up: the pages and sheets it draws, the state it owns, and its entries in the
// shell's sidebar and keyboard. The shell knows these declarations, never a feature's fields.
import type { Component } from "svelte";
import type { App } from "./app.svelte";
import type { EntryRecord, Kind } from "./entries";
import { declarePages, type Pages } from "./pages";
import type { Pieces, Slice } from "./state.svelte";
import type { PageId, SheetId } from "./view.svelte";

/**
 * A group of the "Клавиши" sheet: its heading and each key's presses (each a chord, its keys in
 * the order held, as "Ctrl", "K") with what it does; heading and texts are Russian sources.
 */
export interface KeyGroup {
  title: string;
  keys: { presses: string[][]; does: string }[];
}

/** A group of the right-hand column; groups are drawn by `place`, lowest first. */
interface RailPart {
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
  cover?(app: App): Component | undefined;
  /** Offered Escape when no sheet is open; answers whether it used the key. */
  escape?(app: App): boolean;
  /**
   * Opens a sheet of the feature's again on the entry as it now stands, after the person took
   * the text on disk over the one typed. A sheet without one opens again on a copy of the entry.
   */
  reopen?: Partial<Record<Exclude<SheetId, "">, (app: App, record: EntryRecord) => void>>;
  /**
   * The feature's sheets whose unsent input is kept with the drafts, each with whether it holds
   * input typed since it opened; such a sheet opens again with it when the journal does.
   */
  typed?: Partial<Record<Exclude<SheetId, "">, (app: App) => boolean>>;
  /** The review of a task that the editor saved as moved twice. */
  reviewMovedTwice?(app: App, task: EntryRecord): void;
  /** The update check that "Проверить обновления…" asks for. */
  checkForUpdates?(app: App): void;
  /** The desktop program has tried to reopen the last journal; answers what stops the feature's timers. */
  started?(app: App): () => void;
}

type Sheet = Exclude<SheetId, "">;

/** The features of one app instance, gathered: what the shell draws and asks them. */
export class Features {
  readonly sheets: Partial<Record<Sheet, Component>> = {};
  readonly sidebar: Component[] = [];
  readonly bars: Component[] = [];
  readonly blocks: Partial<Record<Kind, Component>> = {};
  readonly rail: Component[];
  readonly keys: KeyGroup[] = [];
  readonly #reopeners: Partial<Record<Sheet, (app: App, record: EntryRecord) => void>> = {};
  readonly #typedSheets: Partial<Record<Sheet, (app: App) => boolean>> = {};
  readonly #slices: Slice[] = [];
  readonly #features: readonly Feature[];

  constructor(
    features: readonly Feature[],
    private readonly app: App,
    private readonly pieces: Pieces,
  ) {
    const railParts: RailPart[] = [];
    for (const feature of features) {
      declarePages(feature.pages ?? {});
      Object.assign(this.sheets, feature.sheets);
      this.sidebar.push(...(feature.sidebar ?? []));
      this.bars.push(...(feature.bars ?? []));
      this.keys.push(...(feature.keys ?? []));
      Object.assign(this.blocks, feature.blocks);
      Object.assign(this.#reopeners, feature.reopen);
      Object.assign(this.#typedSheets, feature.typed);
      railParts.push(...(feature.rail ?? []));
      this.#slices.push(...(feature.slices ?? []));
    }
    this.rail = railParts.sort((a, b) => a.place - b.place).map((entry) => entry.part);
    this.#features = features;
  }

  /** Whether the open sheet is one whose input is kept, and holds input typed since it opened. */
  sheetTyped(sheet: Sheet): boolean {
    return this.#typedSheets[sheet]?.(this.app) ?? false;
  }

  /** Each slice's unsent input, in registration order. */
  slicesDrafts(): unknown[] {
    return this.#slices.map((slice) => slice.draft?.(this.pieces.of(slice), this.app) ?? null);
  }

  /** Gives each slice back its part of what slicesDrafts gave. */
  takeSlicesDrafts(kept: readonly unknown[]): void {
    this.#slices.forEach((slice, index) => {
      if (kept[index] != null) slice.takeDraft?.(this.pieces.of(slice), this.app, kept[index]);
    });
  }

  /** The feature's own way of opening the sheet on the entry again, if it has one. */
  reopenerOf(sheet: Sheet): ((record: EntryRecord) => void) | undefined {
    const reopen = this.#reopeners[sheet];
    return reopen && ((record) => reopen(this.app, record));
  }

  reviewMovedTwice(task: EntryRecord): void {
    for (const feature of this.#features) feature.reviewMovedTwice?.(this.app, task);
  }

  checkForUpdates(): void {
    for (const feature of this.#features) feature.checkForUpdates?.(this.app);
  }

  /** Tells every feature the desktop program has started; answers what stops them all. */
  started(): () => void {
    const stops = this.#features.map((feature) => feature.started?.(this.app));
    return () => {
      for (const stop of stops) stop?.();
    };
  }

  /** The first feature's view that covers the workspace now, if any. */
  coverView(): Component | undefined {
    for (const feature of this.#features) {
      const cover = feature.cover?.(this.app);
      if (cover) return cover;
    }
    return undefined;
  }

  resetSlices(): void {
    for (const slice of this.#slices) this.pieces.reset(slice);
  }

  /** What sample mode parks, one copy per slice in registration order. */
  parkSlices(): unknown[] {
    return this.#slices.map((slice) => this.pieces.park(slice));
  }

  restoreSlices(parked: readonly unknown[]): void {
    this.#slices.forEach((slice, index) => this.pieces.restore(slice, parked[index] as object | undefined));
  }

  showing(page: PageId, from: string, to: string): void {
    for (const slice of this.#slices) slice.showing?.(this.pieces.of(slice), this.app, page, from, to);
  }

  sheetOpened(): void {
    for (const slice of this.#slices) slice.sheetOpened?.(this.pieces.of(slice), this.app);
  }

  holdsInput(): boolean {
    return this.#slices.some((slice) => slice.holdsInput?.(this.pieces.of(slice), this.app));
  }

  escape(): boolean {
    return this.#features.some((feature) => feature.escape?.(this.app));
  }
}
