// A star or a tick can move a task into another list, where its row is drawn anew and the
// keyboard focus would fall back to the page's start; the new row's same control takes it back.

/** Which control of its row each mounted row control is: "done", "name", "star"… */
const parts = new WeakMap<Element, string>();
let pending: { path: string; part: string } | null = null;

/** Remembers the row's control that the action starts from, while it holds the focus. */
export function keepFocus(control: Element, path: string): void {
  const part = parts.get(control);
  if (document.activeElement !== control || !part) return;
  pending = { path, part };
  document.addEventListener("focusin", () => (pending = null), { once: true });
}

/** On a row control's mount: notes which control it is and takes the focus if it was lost from it. */
export function takeFocus(control: HTMLElement, { path, part }: { path: string; part: string }): void {
  parts.set(control, part);
  if (pending?.path !== path || pending.part !== part) return;
  if (document.activeElement && document.activeElement !== document.body) return;
  pending = null;
  control.focus();
}
