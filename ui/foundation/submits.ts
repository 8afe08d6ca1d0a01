import type { Action } from "svelte/action";

// The fields in which Enter submits, as in a form; Enter in a text area starts a new line.
const oneLine = new Set(["text", "search", "url", "tel", "email", "password", "number", "date", "time"]);

/**
 * Makes an element act as a form without being a <form>: a click on its submit button, or Enter
 * in a one-line field while that button is enabled, hands `submit` the event once every field
 * passes its own checks (`required` and the like, shown as the browser shows them). WebKitGTK
 * keeps every control that was ever placed in a <form> alive, with the whole subtree it was
 * removed in, until the page is left, and the pages and sheets mount their forms again and again.
 */
export const submits: Action<HTMLElement, (event: Event) => void> = (node, submit) => {
  let handler = submit;
  const send = (event: Event) => {
    const invalid = node.querySelector<HTMLInputElement>(":invalid");
    if (invalid) invalid.reportValidity();
    else handler(event);
  };
  const onClick = (event: MouseEvent) => {
    const button = (event.target as Element).closest("button");
    if (button?.type === "submit" && node.contains(button)) send(event);
  };
  const onKeyDown = (event: KeyboardEvent) => {
    const field = event.target;
    if (event.key !== "Enter" || event.isComposing || event.defaultPrevented) return;
    if (!(field instanceof HTMLInputElement) || !oneLine.has(field.type)) return;
    event.preventDefault();
    // A disabled button ignores click(), so Enter does nothing while the form may not be sent.
    const button = node.querySelector<HTMLButtonElement>('button[type="submit"]');
    if (button) button.click();
    else send(event);
  };
  node.addEventListener("click", onClick);
  node.addEventListener("keydown", onKeyDown);
  return {
    update(next) {
      handler = next;
    },
    destroy() {
      node.removeEventListener("click", onClick);
      node.removeEventListener("keydown", onKeyDown);
    },
  };
};
