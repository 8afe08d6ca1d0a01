// A star or a tick can move a task into another list, where its row is drawn anew and the
// keyboard focus would fall back to the page's start; the new row's same button takes it back.

let pending: { path: string; label: string } | null = null;

/** Remembers the pressed button of the task's row while it holds the focus. */
export function keepFocus(button: HTMLElement, path: string): void {
  if (document.activeElement !== button) return;
  pending = { path, label: button.getAttribute("aria-label") ?? "" };
  document.addEventListener("focusin", () => (pending = null), { once: true });
}

/** On a row button's mount: takes the focus if it is the pressed one and the focus was lost. */
export function takeFocus(button: HTMLElement, path: string): void {
  if (pending?.path !== path || pending.label !== button.getAttribute("aria-label")) return;
  if (document.activeElement && document.activeElement !== document.body) return;
  pending = null;
  button.focus();
}
