// The journal as the disk holds it, and what the page should show of it.
import fs from "node:fs";
import path from "node:path";
import { sha256 } from "../../e2e/lib/journal.mjs";

const entryFolders = ["Дни", "Дела", "Проекты", "Заметки", "Недели", "Сезоны", "Годы", "Цели"];
// The notes page lists this many rows before its "show more" button.
const listStep = 75;
const previewLength = 120;

/** {path: text} of every entry file. */
export function diskFiles(root) {
  const files = {};
  for (const folder of entryFolders) {
    const dir = path.join(root, folder);
    if (!fs.existsSync(dir)) continue;
    for (const name of fs.readdirSync(dir)) {
      if (name.endsWith(".md")) files[`${folder}/${name}`] = fs.readFileSync(path.join(dir, name), "utf8");
    }
  }
  return files;
}

export const diskHashes = (files) =>
  Object.fromEntries(Object.entries(files).map(([file, text]) => [file, sha256(text)]));

/** A field of the front matter, its quoted value read back; "" when absent. */
export function fieldOf(text, name) {
  const head = text.slice(0, text.indexOf("\n---\n", 3) + 1);
  const line = new RegExp(`^${name}: (".*")$`, "m").exec(head);
  return line ? JSON.parse(line[1]) : "";
}

export const bodyOf = (text) => text.slice(text.indexOf("\n---\n", 3) + 5);

/** The rows of the notes page, title and preview, in no particular order. */
export function notesRows(files) {
  const shown = Object.entries(files)
    .filter(([file, text]) => {
      if (fieldOf(text, "archived")) return false;
      if (file.startsWith("Заметки/")) return true;
      return file.startsWith("Дни/") && (fieldOf(text, "review") || fieldOf(text, "toSelf"));
    })
    .sort(([, a], [, b]) => fieldOf(b, "created").localeCompare(fieldOf(a, "created")))
    .slice(0, listStep);
  return shown
    .map(([file, text]) => {
      const preview =
        fieldOf(text, "review") || fieldOf(text, "toSelf") || [...bodyOf(text)].slice(0, previewLength).join("");
      return `${fieldOf(text, "title") || path.basename(file, ".md")} | ${preview}`;
    })
    .sort();
}

/** The notes the soak works on, by path. */
export const notePaths = (files) => Object.keys(files).filter((file) => file.startsWith("Заметки/"));
