// The pages and sheets of the foundation itself.
import { foundationPages } from "./pages/pages";
import EditSheet from "./editor/EditSheet.svelte";
import HistorySheet from "./editor/HistorySheet.svelte";
import TaskBlock from "./editor/TaskBlock.svelte";
import { openEditor } from "./editor/open";
import { editorSlice, editorTyped } from "./editor/state.svelte";
import type { Feature } from "./features";
import SearchSheet from "./search/SearchSheet.svelte";
import AboutSheet from "./settings/AboutSheet.svelte";
import SettingsSheet from "./settings/SettingsSheet.svelte";
import ConfirmSheet from "./shell/ConfirmSheet.svelte";
import { shellKeys } from "./shell/keyList";
import KeysSheet from "./shell/KeysSheet.svelte";
import MoreSheet from "./shell/MoreSheet.svelte";

export const foundation: Feature = {
  pages: foundationPages,
  blocks: { task: TaskBlock },
  reopen: { edit: openEditor },
  typed: { edit: editorTyped },
  slices: [editorSlice],
  sheets: {
    confirm: ConfirmSheet,
    more: MoreSheet,
    edit: EditSheet,
    history: HistorySheet,
    search: SearchSheet,
    settings: SettingsSheet,
    about: AboutSheet,
    keys: KeysSheet,
  },
  keys: shellKeys,
};
