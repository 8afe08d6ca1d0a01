// A star or a tick can move a task into another list, where its row is drawn anew, or to another
// place in its list, where its row is taken out and put back: either way the keyboard focus would
// fall back to the page's start. The new row's same control, or the moved one, takes it back.
import { tick } from "svelte";

/** Which control of its row each mounted row control is: "done", "name", "star"… */
const parts = new WeakMap<Element, string>();
let pending: { path: string; part: string; control: HTMLElement } | null = null;

/** Remembers the row's control that the action starts from, while it holds the focus. */
export function keepFocus(control: Element, path: string): void {
  const part = parts.get(control);
  if (document.activeElement !== control || !part || !(control instanceof HTMLElement)) return;
  pending = { path, part, control };
  document.addEventListener("focusin", () => (pending = null), { once: true });
}

const lost = () => !document.activeElement || document.activeElement === document.body;

/** Once the action's change is drawn: a row that only moved within its list takes the focus back. */
export async function focusKept(): Promise<void> {
  await tick();
  const control = pending?.control;
  if (!control?.isConnected || !lost()) return;
  pending = null;
  control.focus();
}

/** On a row control's mount: notes which control it is and takes the focus if it was lost from it. */
export function takeFocus(control: HTMLElement, { path, part }: { path: string; part: string }): void {
  parts.set(control, part);
  if (pending?.path !== path || pending.part !== part) return;
  if (!lost()) return;
  pending = null;
  control.focus();
}
