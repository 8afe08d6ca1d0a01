// While the pointer stays over a task list after a click in it, every task list keeps its rows in
// the places they had at that click, so a tick or a star that moves a task (down among the done
// ones, or into the other list) never slides another task under the pointer. The lists settle once
// the pointer leaves the list or 2 s pass without a click in it. Keys alone never hold them: a row
// they move takes its focus along at once (keepFocus.ts).
import { isActiveTask, type EntryRecord } from "../../foundation/entries";
import { recordAt } from "../../foundation/positions";
import { session } from "../../foundation/session.svelte";
import { keepFocusThrough } from "./keepFocus";
import { placedRows, type PlacedRow } from "./places";

/** How long the lists hold after a click. @public for the tests, which read it from fresh modules. */
export const settleMs = 2000;

/** Each mounted list's paths in the order it shows them now. */
const lists = new Map<symbol, () => readonly string[]>();
/** The paths each list showed at the first click, while the lists hold. */
let orders = $state.raw<ReadonlyMap<symbol, readonly string[]> | null>(null);
let timer: ReturnType<typeof setTimeout> | undefined;

/** A list is drawn; answers what to call when it goes. */
export function addList(key: symbol, shown: () => readonly string[]): () => void {
  lists.set(key, shown);
  return () => {
    lists.delete(key);
    if (orders?.has(key)) {
      const rest = new Map(orders);
      rest.delete(key);
      orders = rest;
    }
    if (!lists.size) settle();
  };
}

/** A press in a list: the first one holds every list as it is shown; each one starts the 2 s again. */
export function pressed(): void {
  const next = new Map(orders ?? []);
  for (const [key, shown] of lists) if (!next.has(key)) next.set(key, [...shown()]);
  orders = next;
  clearTimeout(timer);
  timer = setTimeout(settle, settleMs);
}

/** Every row goes to its own place; the focused row control keeps the focus. */
export function settle(): void {
  clearTimeout(timer);
  timer = undefined;
  if (orders) keepFocusThrough(() => (orders = null));
}

/** Whether the lists hold their rows now. @public for the tests, which read it from fresh modules. */
export function holding(): boolean {
  return orders !== null;
}

function current(path: string): EntryRecord | undefined {
  const record = recordAt(session.records, path);
  return record && isActiveTask(record) ? record : undefined;
}

/** The rows the list `key` shows of its tasks. */
export function rowsOf(key: symbol, tasks: readonly EntryRecord[]): PlacedRow[] {
  const elsewhere = new Set<string>();
  for (const [other, paths] of orders ?? []) if (other !== key) for (const path of paths) elsewhere.add(path);
  return placedRows(tasks, orders?.get(key), elsewhere, current);
}
