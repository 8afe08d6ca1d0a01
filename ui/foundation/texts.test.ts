// Every Russian source text the interface passes to translate has its English row, so a
// typo or a plain space where the text has a non-breaking one cannot slip through.
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { placeOverrides, translations } from "./translations";

const root = join(__dirname, "..");
const sameInBothLanguages = new Set(["Язык / Language", "Русский", "English"]);

function sources(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((item) => {
    const path = join(folder, item.name);
    if (item.isDirectory()) return ["node_modules", "dist", "art"].includes(item.name) ? [] : sources(path);
    return /\.(svelte|ts)$/.test(item.name) && !item.name.endsWith(".test.ts") ? [path] : [];
  });
}

// A text is passed to translate where it is drawn, or kept as a message's source until then.
const literal = /(?:translate\(|\{\s*source:)\s*("(?:[^"\\]|\\.)*")\s*[,)}]/g;
const overridden = new Set<string>(Object.values(placeOverrides).map(([source]) => source));

describe("the interface texts", () => {
  const found = sources(root).flatMap((file) =>
    [...readFileSync(file, "utf8").matchAll(literal)].map((match) => ({ file, text: JSON.parse(match[1]) as string })),
  );

  it("are found in the code", () => {
    expect(found.length).toBeGreaterThan(20);
  });

  it("all have an English text", () => {
    const missing = found.filter(
      ({ text }) => !Object.hasOwn(translations, text) && !overridden.has(text) && !sameInBothLanguages.has(text),
    );
    expect(missing.map(({ file, text }) => `${file.slice(root.length + 1)}: ${text}`)).toEqual([]);
  });
});
