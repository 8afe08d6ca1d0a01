import type { Caches } from "./caches";
import { addDays, isDate, localDate, weekStart } from "./dates";
import { isArchived, isDone } from "./fields";
import { recordAt } from "./positions";

export type Kind = "task" | "day" | "project" | "note" | "week" | "season" | "year" | "goal";

/** The folder of each kind; the names are the same in every interface language. */
export const kindFolders: Readonly<Record<Kind, string>> = {
  task: "Дела",
  day: "Дни",
  project: "Проекты",
  note: "Заметки",
  week: "Недели",
  season: "Сезоны",
  year: "Годы",
  goal: "Цели",
};

/** Russian source texts of the kind labels. */
export const kindLabels: Readonly<Record<Kind, string>> = {
  task: "Дело",
  day: "День",
  project: "Проект",
  note: "Заметка",
  week: "Неделя",
  season: "Сезон",
  year: "Год",
  goal: "Цель",
};

const folders = Object.entries(kindFolders) as [Kind, string][];

/** The season anchor: the Monday the first season starts on. */
export const anchorPath = "Сезоны/Начало.md";

/** A file as it crosses the bridge. */
export interface File {
  path: string;
  text: string;
  hash: string | null;
}

/**
 * One entry in memory: every front-matter field as a string, plus the keys beginning
 * with "$", which are never written.
 */
export interface EntryRecord {
  $path: string;
  $kind: Kind;
  $body: string;
  $hash: string | null;
  [field: string]: string | null | undefined;
}

const marker = "---\nlumethday: 1\n";
// Most values need no escapes; this test spares the JSON writer for them.
const needsEscape = /["\\\u0000-\u001f\ud800-\udfff]/;

// Compared in place: cutting the folder out and looking it up costs a new string per file,
// a tenth of reading a journal.
export function kindOfPath(path: string): Kind | undefined {
  const slash = path.indexOf("/");
  for (const [kind, folder] of folders) if (folder.length === slash && path.startsWith(folder)) return kind;
  return undefined;
}

// Opening a journal reads every file, so the reader walks the text by index instead of
// splitting, trimming and matching every line.

const uidPattern = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;
// Most values are quoted without escapes; this test spares the JSON reader for them.
const plainLiteral = /"[^"\\\u0000-\u001f]*"/y;

/** Printable ASCII other than the space: a value edge that trimming would leave alone. */
function solid(code: number): boolean {
  return code > 32 && code < 127;
}

/** The value from `start` to the line's LF at `stop`: trimmed, decoded if quoted; undefined if that fails. */
function valueOf(text: string, start: number, stop: number): string | undefined {
  if (text.charCodeAt(start) === 32) start++;
  if (!solid(text.charCodeAt(start)) || !solid(text.charCodeAt(stop - 1))) {
    text = text.slice(start, stop).trim();
    start = 0;
    stop = text.length;
  }
  if (text.charCodeAt(start) !== 34) return text.slice(start, stop);
  plainLiteral.lastIndex = start;
  if (plainLiteral.test(text) && plainLiteral.lastIndex === stop) return text.slice(start + 1, stop - 1);
  try {
    return JSON.parse(text.slice(start, stop)) as string;
  } catch {
    return undefined;
  }
}

// Files repeat the same few keys, mostly in the same order, so each key is matched in place
// against the ones met before instead of being cut out as a new string and looked up by its
// text: on a journal of 50,000 entries that is a third of the reading. Only the first keys met
// are kept, one bit each in the set of the keys a file has used; each app instance keeps its own
// list of them (Caches).
export const firstKnownKeys = (): string[] => ["lumethday"];
const knownLimit = 32;

/** The index of the known key that `text` holds from `start` to `colon`, looking from `from` on; -1 for none. */
function knownKeyAt(knownKeys: readonly string[], text: string, start: number, colon: number, from: number): number {
  const length = colon - start;
  for (let n = 0, i = from; n < knownKeys.length; n++, i++) {
    if (i === knownKeys.length) i = 0;
    const key = knownKeys[i];
    if (key.length === length && text.startsWith(key, start)) return i;
  }
  return -1;
}

export function parseEntry(caches: Caches, file: File): EntryRecord | null {
  const knownKeys = caches.keys;
  const kind = kindOfPath(file.path);
  if (!kind) return null;
  const text = file.text.includes("\r\n") ? file.text.replaceAll("\r\n", "\n") : file.text;
  if (!text.startsWith(marker)) return null;
  // The marker line is read already; the closing line is the first "---" line after it.
  const record: EntryRecord = { lumethday: "1", $path: file.path, $kind: kind, $body: "", $hash: file.hash ?? null };
  let uid: string | undefined;
  // The marker's key is used already.
  let used = 1;
  let next = 1;
  for (let start = marker.length; ;) {
    if (text.charCodeAt(start) === 45 && text.startsWith("---\n", start)) {
      record.$body = text.slice(start + 4);
      return uid !== undefined && uidPattern.test(uid) ? record : null;
    }
    const stop = text.indexOf("\n", start);
    const colon = text.indexOf(":", start);
    if (colon <= start || colon > stop) return null;
    let key: string;
    const known = knownKeyAt(knownKeys, text, start, colon, next);
    if (known >= 0) {
      if (used & (1 << known)) return null;
      used |= 1 << known;
      key = knownKeys[known];
      next = known + 1;
    } else {
      key = text.slice(start, colon);
      if (key.charCodeAt(0) === 36 || key === "__proto__" || Object.hasOwn(record, key)) return null;
      if (knownKeys.length < knownLimit) {
        used |= 1 << knownKeys.length;
        knownKeys.push(key);
      }
    }
    const value = valueOf(text, colon + 1, stop);
    if (value === undefined) return null;
    record[key] = value;
    if (key === "uid") uid = value;
    start = stop + 1;
  }
}

/** A key that would not read back as itself is left out, so every written file stays readable. */
function writable(key: string): boolean {
  return key !== "" && key !== "lumethday" && key !== "__proto__" && !key.startsWith("$") && !/[:\n]/.test(key);
}

function quote(value: string): string {
  return needsEscape.test(value) ? JSON.stringify(value) : `"${value}"`;
}

export function serializeEntry(record: EntryRecord): File {
  const keys = Object.keys(record)
    .filter((key) => writable(key) && record[key] != null && record[key] !== "")
    .sort();
  let text = marker;
  for (const key of keys) text += `${key}: ${quote(String(record[key]))}\n`;
  return { path: record.$path, text: text + "---\n" + (record.$body ?? ""), hash: record.$hash ?? null };
}

export function newUid(): string {
  if (typeof crypto.randomUUID === "function") return crypto.randomUUID();
  const bytes = crypto.getRandomValues(new Uint8Array(16));
  bytes[6] = (bytes[6] & 0x0f) | 0x40;
  bytes[8] = (bytes[8] & 0x3f) | 0x80;
  const hex = Array.from(bytes, (byte) => byte.toString(16).padStart(2, "0")).join("");
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}

export function newEntry(kind: Kind, title = "", name = ""): EntryRecord {
  const uid = newUid().toUpperCase();
  return {
    uid,
    title,
    created: localDate(),
    $kind: kind,
    $path: `${kindFolders[kind]}/${name || uid}.md`,
    $hash: null,
    $body: "",
  };
}

/** The entry of a date-, period- or anchor-named file, or a new unsaved one. */
export function namedEntry(caches: Caches, records: readonly EntryRecord[], kind: Kind, name: string): EntryRecord {
  const path = `${kindFolders[kind]}/${name}.md`;
  return recordAt(caches, records, path) ?? newEntry(kind, name, name);
}

export function entryName(record: EntryRecord): string {
  return record.$path.slice(record.$path.lastIndexOf("/") + 1, -3);
}

/** The season anchor's date, or the Monday of today's week when there is none. */
export function seasonAnchor(caches: Caches, records: readonly EntryRecord[], today: string): string {
  const date = recordAt(caches, records, anchorPath)?.date ?? "";
  return isDate(date) ? date : weekStart(today);
}

export function isActive(record: EntryRecord): boolean {
  return !isArchived(record);
}

export function isActiveTask(record: EntryRecord): boolean {
  return record.$kind === "task" && isActive(record);
}

export function isInboxItem(record: EntryRecord): boolean {
  return isActiveTask(record) && !record.date && !record.project && !isDone(record);
}

/** An Inbox item created more than 21 days before today that is promised to nobody. */
export function isOldInboxItem(record: EntryRecord, today: string): boolean {
  return isInboxItem(record) && !record.person && !!record.created && record.created < addDays(today, -21);
}
