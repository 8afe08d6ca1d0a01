// A star or a tick can move a task into another list, where its row is drawn anew, or to another
// place in its list, where its row is taken out and put back: either way the keyboard focus would
// fall back to the page's start. The new row's same control, or the moved one, takes it back.
import { tick } from "svelte";

/** Each mounted row control's row and which control of it it is: "done", "name", "star"… */
const parts = new WeakMap<Element, { path: string; part: string }>();
let pending: { path: string; part: string; control: HTMLElement } | null = null;

/** Remembers the row's control that the action starts from, while it holds the focus. */
export function keepFocus(control: Element, path: string): void {
  const part = parts.get(control)?.part;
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
  parts.set(control, { path, part });
  if (pending?.path !== path || pending.part !== part) return;
  if (!lost()) return;
  pending = null;
  control.focus();
}

/**
 * Around a change that puts rows in other places (the task lists settling): once it is drawn, the
 * row control that had the focus takes it back, or the same control of the same task's new row.
 */
export function keepFocusThrough(change: () => void): void {
  const control = globalThis.document?.activeElement;
  const spot = control && parts.get(control);
  change();
  if (!spot || !(control instanceof HTMLElement)) return;
  void tick().then(() => {
    if (!lost()) return;
    const same = (element: Element) => parts.get(element)?.path === spot.path && parts.get(element)?.part === spot.part;
    const moved = control.isConnected ? control : [...document.querySelectorAll<HTMLElement>(".task *")].find(same);
    moved?.focus();
  });
}
