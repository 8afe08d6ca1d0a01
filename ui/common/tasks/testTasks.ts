// Task records for the task actions' tests.
import type { EntryRecord } from "../../foundation/entries";

let uids = 0;

/** A stored task in "Дела/<name>.md" titled with its name. */
export function task(name: string, fields: Record<string, string> = {}, body = ""): EntryRecord {
  const uid = `00000000-0000-4000-8000-${(++uids).toString(16).padStart(12, "0")}`;
  return { uid, title: name, ...fields, $path: `Дела/${name}.md`, $kind: "task", $body: body, $hash: `hash-${name}` };
}

/** Tasks starred on one date, named by their fields. */
export function priorities(date: string, ...extra: Record<string, string>[]): EntryRecord[] {
  return extra.map((fields, index) => task(`p${index + 1}`, { date, main: "yes", ...fields }));
}
