// Keyboard shortcuts by physical key, so they work with any layout, Cyrillic included. The keys
// that open a page are the pages' own (pages.ts).
import { shortcutPage, type ShortcutPage } from "./pages";

export type Shortcut =
  | "settings"
  | "open"
  | "bigger"
  | "smaller"
  | "normal"
  | "quick"
  | "search"
  | "refresh"
  | "evening"
  | "keys"
  | ShortcutPage;

export interface KeyPress {
  code: string;
  key: string;
  ctrlKey: boolean;
  shiftKey: boolean;
}

/** The comma key, the Latin letter of a letter key, otherwise the character produced. */
export function keyName(press: Pick<KeyPress, "code" | "key">): string {
  if (press.code === "Comma") return ",";
  if (/^Key[A-Z]$/.test(press.code)) return press.code.slice(3).toLowerCase();
  return press.key;
}

const always: Record<string, Shortcut> = {
  ",": "settings",
  o: "open",
  "+": "bigger",
  "=": "bigger",
  "-": "smaller",
  "0": "normal",
};
const withJournal: Record<string, Shortcut> = {
  n: "quick",
  k: "search",
  r: "refresh",
};

/**
 * What a Ctrl shortcut asks for: `matched` says whether the key is one of ours (its default
 * action is then suppressed even when nothing happens, as with Ctrl+E without Shift).
 */
export function shortcutOf(press: KeyPress, journalOpen: boolean): { matched: boolean; action?: Shortcut } {
  if (!press.ctrlKey) return { matched: false };
  // Ctrl+?: the question mark wherever the layout puts it, or Shift on the key that bears it in
  // the US layout (where a Russian layout puts a comma).
  if (press.key === "?" || (press.code === "Slash" && press.shiftKey)) return { matched: true, action: "keys" };
  const name = keyName(press);
  if (always[name]) return { matched: true, action: always[name] };
  if (!journalOpen) return { matched: false };
  if (withJournal[name]) return { matched: true, action: withJournal[name] };
  const page = shortcutPage(name);
  if (page) return { matched: true, action: page };
  if (name === "e") return press.shiftKey ? { matched: true, action: "evening" } : { matched: true };
  return { matched: false };
}

/** The text size a size shortcut leads to: 12 to 19, 14 by default. */
export function resized(size: number, action: "bigger" | "smaller" | "normal"): number {
  if (action === "normal") return 14;
  return action === "bigger" ? Math.min(19, size + 1) : Math.max(12, size - 1);
}
