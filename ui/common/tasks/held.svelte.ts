// While the pointer stays over a task list after a click in it, every task list keeps its rows in
// the places they had at that click, so a tick or a star that moves a task (down among the done
// ones, or into the other list) never slides another task under the pointer. The lists settle once
// the pointer leaves the list or 2 s pass without a click in it. Keys alone never hold them: a row
// they move takes its focus along at once (keepFocus.ts).
import type { App } from "../../foundation/app.svelte";
import { isActiveTask, type EntryRecord } from "../../foundation/entries";
import { recordAt } from "../../foundation/positions";
import type { Slice } from "../../foundation/state.svelte";
import { keepFocusThrough } from "./keepFocus";
import { placedRows, type PlacedRow } from "./places";

/** How long the lists hold after a click. */
export const settleMs = 2000;

const heldPiece: Slice<{
  /** Each mounted list's paths in the order it shows them now. */
  lists: Map<symbol, () => readonly string[]>;
  /** The paths each list showed at the first click, while the lists hold. */
  orders: ReadonlyMap<symbol, readonly string[]> | null;
  timer: ReturnType<typeof setTimeout> | undefined;
}> = {
  initial: () => ({ lists: new Map(), orders: null, timer: undefined }),
};

/** A list is drawn; answers what to call when it goes. */
export function addList(app: App, key: symbol, shown: () => readonly string[]): () => void {
  const held = app.of(heldPiece);
  held.lists.set(key, shown);
  return () => {
    held.lists.delete(key);
    if (held.orders?.has(key)) {
      const rest = new Map(held.orders);
      rest.delete(key);
      held.orders = rest;
    }
    if (!held.lists.size) settle(app);
  };
}

/** A press in a list: the first one holds every list as it is shown; each one starts the 2 s again. */
export function pressed(app: App): void {
  const held = app.of(heldPiece);
  const next = new Map(held.orders ?? []);
  for (const [key, shown] of held.lists) if (!next.has(key)) next.set(key, [...shown()]);
  held.orders = next;
  clearTimeout(held.timer);
  held.timer = setTimeout(() => settle(app), settleMs);
}

/** Every row goes to its own place; the focused row control keeps the focus. */
export function settle(app: App): void {
  const held = app.of(heldPiece);
  clearTimeout(held.timer);
  held.timer = undefined;
  if (held.orders) keepFocusThrough(() => (held.orders = null));
}

export function holding(app: App): boolean {
  return app.of(heldPiece).orders !== null;
}

function current(app: App, path: string): EntryRecord | undefined {
  const { session, caches } = app;
  const record = recordAt(caches, session.records, path);
  return record && isActiveTask(record) ? record : undefined;
}

/** The rows the list `key` shows of its tasks. */
export function rowsOf(app: App, key: symbol, tasks: readonly EntryRecord[]): PlacedRow[] {
  const { orders } = app.of(heldPiece);
  const elsewhere = new Set<string>();
  for (const [other, paths] of orders ?? []) if (other !== key) for (const path of paths) elsewhere.add(path);
  return placedRows(tasks, orders?.get(key), elsewhere, (path) => current(app, path));
}
