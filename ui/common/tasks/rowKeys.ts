// The task row's own keys, heard while the focus is on one of its controls. Letters are known by
// their physical key, so they work with any layout, Cyrillic included, as the Ctrl shortcuts do.
import type { KeyGroup } from "../../foundation/features";
import { keyName } from "../../foundation/keys";

export type RowAction = "done" | "star" | "menu";

/** The key of each action, as aria-keyshortcuts names it (the tooltips keep the buttons' own names). */
export const rowKeys: Readonly<Record<RowAction, string>> = { done: "D", star: "S", menu: "M" };

export type RowKeyPress = Pick<
  KeyboardEvent,
  "code" | "key" | "ctrlKey" | "altKey" | "metaKey" | "shiftKey" | "repeat"
>;

/** The action a key asks for; none with a modifier held, so Ctrl+D and the like stay the system's, nor while it repeats. */
export function rowAction(press: RowKeyPress): RowAction | null {
  if (press.ctrlKey || press.altKey || press.metaKey || press.shiftKey || press.repeat) return null;
  const name = keyName(press);
  const found = (Object.keys(rowKeys) as RowAction[]).find((action) => rowKeys[action].toLowerCase() === name);
  return found ?? null;
}

/** The row's keys as the "Клавиши" sheet lists them. */
export const rowKeyGroup: KeyGroup = {
  title: "В строке дела",
  keys: [
    { presses: [[rowKeys.done]], does: "Отметить дело сделанным или снова открыть" },
    { presses: [[rowKeys.star]], does: "Сделать главным или снять отметку" },
    { presses: [[rowKeys.menu]], does: "Открыть меню дела" },
  ],
};
