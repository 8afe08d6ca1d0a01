// The pages the sidebar lists, with their labels and icons.
import type { Component } from "svelte";
import Archive from "@lucide/svelte/icons/archive";
import CalendarDays from "@lucide/svelte/icons/calendar-days";
import CircleCheck from "@lucide/svelte/icons/circle-check";
import Folder from "@lucide/svelte/icons/folder";
import FolderOpen from "@lucide/svelte/icons/folder-open";
import Grid2x2 from "@lucide/svelte/icons/grid-2x2";
import Inbox from "@lucide/svelte/icons/inbox";
import Layers from "@lucide/svelte/icons/layers";
import NotebookPen from "@lucide/svelte/icons/notebook-pen";
import RotateCcw from "@lucide/svelte/icons/rotate-ccw";
import Settings from "@lucide/svelte/icons/settings";
import Sun from "@lucide/svelte/icons/sun";
import type { PageId } from "../view.svelte";

export interface PageInfo {
  id: PageId;
  label: string;
  icon: Component;
}

/** The first nine are the sidebar's list: three basic pages, then the six further ones. */
export const pageTable: PageInfo[] = [
  { id: "today", label: "Сегодня", icon: Sun },
  { id: "inbox", label: "Входящие", icon: Inbox },
  { id: "week", label: "Неделя", icon: CalendarDays },
  { id: "notes", label: "Заметки", icon: NotebookPen },
  { id: "projects", label: "Проекты", icon: Folder },
  { id: "season", label: "Сезон", icon: Layers },
  { id: "year", label: "Год", icon: Grid2x2 },
  { id: "review", label: "Ревью", icon: CircleCheck },
  { id: "archive", label: "Архив", icon: Archive },
  { id: "restart", label: "Перезапуск", icon: RotateCcw },
  { id: "folder", label: "Моя папка", icon: FolderOpen },
  { id: "settings", label: "Настройки", icon: Settings },
];

export function pageInfo(id: PageId): PageInfo | undefined {
  return pageTable.find((page) => page.id === id);
}

/** Pages that carry their own heading instead of the label. */
export const selfHeaded: ReadonlySet<PageId> = new Set(["today", "week", "season", "year"]);
