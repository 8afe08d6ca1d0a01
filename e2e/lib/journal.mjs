// A journal folder prepared on disk before the program opens it, and the checks of what the
// program wrote back into it.
import assert from "node:assert/strict";
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";

const pad = (n) => String(n).padStart(2, "0");
/** The local date of a moment, as the journal names days. */
export const dateOf = (moment) => `${moment.getFullYear()}-${pad(moment.getMonth() + 1)}-${pad(moment.getDate())}`;

/** The local date `offset` days from today. */
export function dayFrom(offset) {
  const now = new Date();
  return dateOf(new Date(now.getFullYear(), now.getMonth(), now.getDate() + offset));
}

/** An entry file as the program writes it: the fields in order of their names. */
export function entryText(fields, body = "") {
  const lines = Object.entries(fields)
    .sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0))
    .map(([key, value]) => `${key}: ${JSON.stringify(value)}\n`);
  return `---\nlumethday: 1\n${lines.join("")}---\n${body}`;
}

let uids = 0;
/** A fresh upper-case UUID for a prepared entry. */
export function uid() {
  return `00000000-0000-4000-8000-${(++uids).toString(16).toUpperCase().padStart(12, "0")}`;
}

/** Writes the files ({relative path: text}) into a new journal folder. */
export function prepareJournal(root, files) {
  for (const [file, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(root, file)), { recursive: true });
    fs.writeFileSync(path.join(root, file), text);
  }
}

/** The hash the host gives a text. */
export const sha256 = (text) => crypto.createHash("sha256").update(text).digest("hex");

/** A file's text, "" when it is absent, also when it goes between a look and the read. */
export function read(file) {
  try {
    return fs.readFileSync(file, "utf8");
  } catch (error) {
    if (error.code === "ENOENT") return "";
    throw error;
  }
}

export async function until(what, test, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = test();
    if (value) return value;
    if (Date.now() > end) assert.fail(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

/** Waits until the file in the journal passes the test, and gives its text. */
export async function fileOnDisk(root, file, test) {
  const full = path.join(root, file);
  await until(`${file} to match; it holds ${JSON.stringify(read(full))}`, () => test(read(full)));
  return read(full);
}

/** The entry files of a folder, without the hidden temporary files of a save under way. */
export function entryFiles(root, folder) {
  const dir = path.join(root, folder);
  return fs.existsSync(dir) ? fs.readdirSync(dir).filter((name) => !name.startsWith(".") && name.endsWith(".md")) : [];
}

/** The entry file of a folder whose text holds `text`; undefined while none does. */
export const entryHolding = (root, folder, text) =>
  entryFiles(root, folder).find((name) => read(path.join(root, folder, name)).includes(text));

/** A field of an entry file's front matter, "" when absent. */
export const field = (text, name) => new RegExp(`^${name}: "([^"\\n]*)"$`, "m").exec(text)?.[1] ?? "";
