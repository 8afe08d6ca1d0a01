// The pages, each declared once in its feature's pages.ts: its label, icon and component, its
// place in the sidebar, who draws its heading, the day it opens on and its shortcut. The shell
// draws the sidebar, the header and the workspace from these declarations alone.
import type { Component } from "svelte";

/** Where the sidebar lists a page; pages of a group are listed by `order`, lowest first. */
export interface SidebarPlace {
  /**
   * `main`: always listed at the top; `more`: below them, behind "Ещё" unless every page is
   * shown; `lower`: below the features' own entries; `foot`: the last row, beside the settings.
   */
  group: "main" | "more" | "lower" | "foot";
  order: number;
}

/** Ctrl with `key` (a digit or the Latin letter of a key) opens the page while a journal is open. */
export interface PageShortcut {
  key: string;
  /** What the "Клавиши" sheet says it does (a Russian source). */
  does: string;
}

export interface PageDeclaration {
  /** The Russian source of the sidebar's and the header's name of the page. */
  label: string;
  icon?: Component;
  /** Drawn in the workspace under the heading; a page without one draws nothing there. */
  component?: Component;
  sidebar?: SidebarPlace;
  /** The page draws its own heading in place of the label. */
  ownHeading?: boolean;
  /** Opened without a day, the page shows today rather than the day in view. */
  onToday?: boolean;
  shortcut?: PageShortcut;
}

/**
 * Every page by id. Each feature's pages.ts adds its declarations' type here, so the ids are
 * known to the type check without a list of its own:
 * `declare module "../foundation/pages" { interface DeclaredPages extends MyPages {} }`.
 */
// eslint-disable-next-line @typescript-eslint/no-empty-object-type -- filled by the features' declarations
export interface DeclaredPages {}

export type PageId = Extract<keyof DeclaredPages, string>;

/** The pages a Ctrl shortcut opens. */
export type ShortcutPage = {
  [Id in PageId]: DeclaredPages[Id] extends { shortcut: PageShortcut } ? Id : never;
}[PageId];

export type Pages = Record<string, PageDeclaration>;

export interface PageInfo extends PageDeclaration {
  id: PageId;
}

// Declarations are constants of the code, the same for every app instance; an instance built
// again (each test builds its own) declares them again, in place.
const byId = new Map<string, PageInfo>();
let declared: PageInfo[] = [];

/** Takes a feature's pages at start-up. */
export function declarePages(pages: Pages): void {
  for (const [id, page] of Object.entries(pages)) byId.set(id, { ...page, id: id as PageId });
  declared = [...byId.values()];
}

export function pageInfo(id: PageId): PageInfo | undefined {
  return declared.find((page) => page.id === id);
}

/** The pages of a sidebar group, in their order. */
export function sidebarPages(group: SidebarPlace["group"]): PageInfo[] {
  return declared.filter((page) => page.sidebar?.group === group).sort((a, b) => a.sidebar!.order - b.sidebar!.order);
}

/** The page Ctrl with the key opens, if any. */
export function shortcutPage(key: string): ShortcutPage | undefined {
  return declared.find((page) => page.shortcut?.key === key)?.id as ShortcutPage | undefined;
}

/** Every page shortcut, by its key. */
export function pageShortcuts(): { page: PageId; shortcut: PageShortcut }[] {
  return declared
    .flatMap((page) => (page.shortcut ? [{ page: page.id, shortcut: page.shortcut }] : []))
    .sort((a, b) => (a.shortcut.key < b.shortcut.key ? -1 : 1));
}
