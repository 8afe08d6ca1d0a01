import { describe, expect, it } from "vitest";
import { fetchHeld, splitType } from "./transport";

const encoder = new TextEncoder();
const noPause = () => Promise.resolve();

/** The split form of a listing: the texts' size, the texts, then the JSON with their sizes. */
function splitForm(value: unknown, texts: string[]): Uint8Array {
  const body = texts.map((text) => encoder.encode(text));
  const size = body.reduce((sum, bytes) => sum + bytes.length, 0);
  const parts = [encoder.encode(`\x1e${size}\n`), ...body, encoder.encode(JSON.stringify(value))];
  const out = new Uint8Array(parts.reduce((sum, bytes) => sum + bytes.length, 0));
  let at = 0;
  for (const bytes of parts) out.set(bytes, (at += bytes.length) - bytes.length);
  return out;
}

/** A host holding one answer at "ipc://answer/x/<size>", served in parts of `part` bytes, each once. */
function heldAt(bytes: Uint8Array, part: number, type = "application/json") {
  const address = `ipc://answer/x/${bytes.length}`;
  const asked: number[] = [];
  const get = async (url: string) => {
    const index = Number(url.slice(address.length + 1));
    if (!url.startsWith(address + "/") || asked.includes(index)) throw new TypeError("Load failed");
    asked.push(index);
    return new Response(bytes.slice(index * part, (index + 1) * part), { headers: { "Content-Type": type } });
  };
  return { address, asked, get };
}

describe("a held answer", () => {
  it("arrives as its JSON text from parts cut anywhere, a letter's bytes across two parts too", async () => {
    const text = JSON.stringify([{ path: "Дни/2027-01-03.md", text: "Сегодня — хорошо", hash: "h" }]);
    const bytes = encoder.encode(text);
    for (const part of [1, 3, 7, bytes.length, bytes.length + 5]) {
      const held = heldAt(bytes, part);
      expect(await fetchHeld(held.address, held.get, undefined, noPause)).toBe(text);
      expect(held.asked.sort((a, b) => a - b)).toEqual([...Array(Math.ceil(bytes.length / part)).keys()]);
    }
  });

  it("in the split form arrives as the value, each text decoded from its own bytes", async () => {
    const texts = ["первый", "", "third ✓"];
    const value = {
      listing: 4,
      entries: [
        { path: "Дни/a.md", bytes: encoder.encode(texts[0]).length, hash: "1" },
        [0, 3],
        { path: "Дела/b.md", skip: "utf8" },
        { path: "Дела/c.md", bytes: 0, hash: null },
        { path: "Заметки/d.md", bytes: encoder.encode(texts[2]).length, hash: "3" },
      ],
    };
    const held = heldAt(splitForm(value, texts), 5, splitType);
    expect(await fetchHeld(held.address, held.get, undefined, noPause)).toEqual({
      listing: 4,
      entries: [
        { path: "Дни/a.md", text: "первый", hash: "1" },
        [0, 3],
        { path: "Дела/b.md", skip: "utf8" },
        { path: "Дела/c.md", text: "", hash: null },
        { path: "Заметки/d.md", text: "third ✓", hash: "3" },
      ],
    });
  });

  it("reports its bytes as they arrive, from none to all", async () => {
    const bytes = encoder.encode(JSON.stringify(["x".repeat(100)]));
    const held = heldAt(bytes, 40);
    const reports: [number, number][] = [];
    await fetchHeld(held.address, held.get, (received, total) => reports.push([received, total]), noPause);
    expect(reports).toEqual([
      [0, 104],
      [40, 104],
      [80, 104],
      [104, 104],
    ]);
  });

  it("fails when a part does not arrive or the parts do not add up to the size", async () => {
    const bytes = encoder.encode("[1,2,3]");
    const held = heldAt(bytes, 3);
    const lost = (url: string) => (url.endsWith("/1") ? Promise.reject(new TypeError("Load failed")) : held.get(url));
    await expect(fetchHeld(held.address, lost, undefined, noPause)).rejects.toThrow("Load failed");
    const short = heldAt(bytes, 3);
    await expect(fetchHeld(short.address.replace(/\d+$/, "9"), short.get, undefined, noPause)).rejects.toThrow();
  });
});
