// Which component draws each page and each sheet. Pages and sheets not listed here show
// only their frame.
import type { Component } from "svelte";
import ConfirmSheet from "./foundation/shell/ConfirmSheet.svelte";
import MoreSheet from "./foundation/shell/MoreSheet.svelte";
import type { PageId, SheetId } from "./foundation/view.svelte";

export const pages: Partial<Record<PageId, Component>> = {};

export const sheets: Partial<Record<Exclude<SheetId, "">, Component>> = {
  confirm: ConfirmSheet,
  more: MoreSheet,
};
