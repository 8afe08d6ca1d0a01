// The sidebar divider: widths while dragging and from the arrow keys.

const narrowest = 184;
const widest = 380;
/** room the page keeps beside the sidebar */
const pageRoom = 466;

export function draggedWidth(pointerX: number, windowWidth: number): number {
  return Math.min(widest, windowWidth - pageRoom, Math.max(narrowest, pointerX));
}

export function steppedWidth(width: number, step: number): number {
  return Math.min(widest, Math.max(narrowest, width + step));
}
