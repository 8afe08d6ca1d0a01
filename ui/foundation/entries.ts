import { addDays, isDate, localDate, weekStart } from "./dates";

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

const folderKinds = new Map<string, Kind>(
  Object.entries(kindFolders).map(([kind, folder]) => [folder, kind as Kind]),
);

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
const closing = "\n---\n";
const uidPattern = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;
// Most values need no escapes; these tests spare the JSON reader and writer for them.
const plainLiteral = /^"[^"\\\u0000-\u001f]*"$/;
const needsEscape = /["\\\u0000-\u001f\ud800-\udfff]/;

export function kindOfPath(path: string): Kind | undefined {
  const slash = path.indexOf("/");
  return slash < 0 ? undefined : folderKinds.get(path.slice(0, slash));
}

export function parseEntry(file: File): EntryRecord | null {
  const kind = kindOfPath(file.path);
  if (!kind) return null;
  const text = file.text.includes("\r\n") ? file.text.replaceAll("\r\n", "\n") : file.text;
  if (!text.startsWith(marker)) return null;
  const end = text.indexOf(closing);
  if (end < 0) return null;
  const record = {} as EntryRecord;
  for (const line of text.slice(4, end).split("\n")) {
    const colon = line.indexOf(":");
    if (colon <= 0) return null;
    const key = line.slice(0, colon);
    if (key.startsWith("$") || key === "__proto__" || Object.hasOwn(record, key)) return null;
    let value = line.slice(colon + 1).trim();
    if (plainLiteral.test(value)) value = value.slice(1, -1);
    else if (value.startsWith('"')) {
      try {
        value = JSON.parse(value) as string;
      } catch {
        return null;
      }
    }
    record[key] = value;
  }
  if (!uidPattern.test(record.uid ?? "")) return null;
  record.$path = file.path;
  record.$kind = kind;
  record.$body = text.slice(end + closing.length);
  record.$hash = file.hash ?? null;
  return record;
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

/** Parses a full listing; unreadable files are only counted. */
export function parseFiles(files: readonly File[]): { records: EntryRecord[]; skipped: number } {
  const records: EntryRecord[] = [];
  for (const file of files) {
    const record = parseEntry(file);
    if (record) records.push(record);
  }
  return { records, skipped: files.length - records.length };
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
export function namedEntry(records: readonly EntryRecord[], kind: Kind, name: string): EntryRecord {
  const path = `${kindFolders[kind]}/${name}.md`;
  return records.find((record) => record.$path === path) ?? newEntry(kind, name, name);
}

export function entryName(record: EntryRecord): string {
  return record.$path.slice(record.$path.lastIndexOf("/") + 1, -3);
}

/** The season anchor's date, or the Monday of today's week when there is none. */
export function seasonAnchor(records: readonly EntryRecord[], today: string): string {
  const date = records.find((record) => record.$path === anchorPath)?.date ?? "";
  return isDate(date) ? date : weekStart(today);
}

export function isActive(record: EntryRecord): boolean {
  return record.archived !== "yes";
}

export function isActiveTask(record: EntryRecord): boolean {
  return record.$kind === "task" && isActive(record);
}

export function isInboxItem(record: EntryRecord): boolean {
  return isActiveTask(record) && !record.date && !record.project && record.done !== "yes";
}

/** An Inbox item created more than 21 days before today that is promised to nobody. */
export function isOldInboxItem(record: EntryRecord, today: string): boolean {
  return isInboxItem(record) && !record.person && !!record.created && record.created < addDays(today, -21);
}
