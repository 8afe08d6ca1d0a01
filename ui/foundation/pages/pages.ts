// The foundation's own pages: notes, the archive and the folder page, and the settings, which
// the tour names as a page though they open as a sheet.
import Archive from "@lucide/svelte/icons/archive";
import FolderOpen from "@lucide/svelte/icons/folder-open";
import NotebookPen from "@lucide/svelte/icons/notebook-pen";
import Settings from "@lucide/svelte/icons/settings";
import type { Pages } from "../pages";
import ArchivePage from "./ArchivePage.svelte";
import FolderPage from "./FolderPage.svelte";
import NotesPage from "./NotesPage.svelte";

export const foundationPages = {
  notes: { label: "Заметки", icon: NotebookPen, component: NotesPage, sidebar: { group: "more", order: 4 } },
  archive: { label: "Архив", icon: Archive, component: ArchivePage, sidebar: { group: "more", order: 9 } },
  folder: { label: "Моя папка", icon: FolderOpen, component: FolderPage, sidebar: { group: "foot", order: 1 } },
  settings: { label: "Настройки", icon: Settings },
} satisfies Pages;

type FoundationPages = typeof foundationPages;
declare module "../pages" {
  interface DeclaredPages extends FoundationPages {}
}
