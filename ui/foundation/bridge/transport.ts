// The page's end of the large-answer transport (README, "Large answers"): a reply of
// "ipc://answer/<id>/<size>" names a held answer, fetched from "<address>/<index>" part by part.
// WebKit gathers one fetched body in time that grows faster than its size; parts of bounded size
// keep the whole fetch linear in the bytes.
import { nextTurn, type Pause } from "./pause";
import { unsplit } from "./unsplit";

/** Bytes of a large answer received so far, of its total; called as its parts arrive. */
export type Progress = (received: number, total: number) => void;

export type Get = (address: string) => Promise<Response>;

export const splitType = "application/vnd.lumeth.split";

// Parts asked for ahead of the one being read: the next part is on its way while one is copied.
const ahead = 2;

/** Whether a reply is the address of a held answer rather than the answer's own JSON text. */
export function isHeld(reply: unknown): reply is string {
  return typeof reply === "string" && reply.startsWith("ipc:");
}

/**
 * The held answer: its JSON text, or for a listing in the split form the value itself. Throws when
 * a part does not arrive or the parts do not add up to the size the address names.
 */
export async function fetchHeld(address: string, get: Get, progress?: Progress, pause: Pause = nextTurn) {
  const total = Number(address.slice(address.lastIndexOf("/") + 1));
  progress?.(0, total);
  const first = await get(`${address}/0`);
  const split = first.headers.get("Content-Type") === splitType;
  const head = new Uint8Array(await first.arrayBuffer());
  const parts = head.length && head.length < total ? Math.ceil(total / head.length) : 1;
  const asked: Promise<Response>[] = [];
  const ask = (index: number) => {
    if (index < parts) asked[index] = get(`${address}/${index}`);
  };
  for (let index = 1; index <= ahead; index++) ask(index);

  const whole = split ? new Uint8Array(total) : null;
  const decoder = new TextDecoder();
  let text = "";
  let received = 0;
  const take = (part: Uint8Array) => {
    if (received + part.length > total) throw new Error("the answer is larger than its address says");
    if (whole) whole.set(part, received);
    else text += decoder.decode(part, { stream: true });
    received += part.length;
    progress?.(received, total);
  };
  take(head);
  for (let index = 1; index < parts; index++) {
    const response = await asked[index];
    ask(index + ahead);
    take(new Uint8Array(await response.arrayBuffer()));
    delete asked[index];
  }
  if (received !== total) throw new Error(`the answer ended after ${received} of ${total} bytes`);
  return whole ? unsplit(whole, pause) : text + decoder.decode();
}
