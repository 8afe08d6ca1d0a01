// Which component draws each page and each sheet. Pages and sheets not listed here show
// only their frame.
import type { Component } from "svelte";
import ConfirmSheet from "./foundation/shell/ConfirmSheet.svelte";
import MoreSheet from "./foundation/shell/MoreSheet.svelte";
import ArchivePage from "./foundation/pages/ArchivePage.svelte";
import FolderPage from "./foundation/pages/FolderPage.svelte";
import NotesPage from "./foundation/pages/NotesPage.svelte";
import EditSheet from "./foundation/editor/EditSheet.svelte";
import HistorySheet from "./foundation/editor/HistorySheet.svelte";
import SearchSheet from "./foundation/search/SearchSheet.svelte";
import AboutSheet from "./foundation/settings/AboutSheet.svelte";
import SettingsSheet from "./foundation/settings/SettingsSheet.svelte";
import type { PageId, SheetId } from "./foundation/view.svelte";

export const pages: Partial<Record<PageId, Component>> = {
  notes: NotesPage,
  archive: ArchivePage,
  folder: FolderPage,
};

export const sheets: Partial<Record<Exclude<SheetId, "">, Component>> = {
  confirm: ConfirmSheet,
  more: MoreSheet,
  edit: EditSheet,
  history: HistorySheet,
  search: SearchSheet,
  settings: SettingsSheet,
  about: AboutSheet,
};
