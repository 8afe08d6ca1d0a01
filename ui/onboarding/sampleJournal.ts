// Kolvar's day: the sample journal the tour shows, built in memory for a given today.
import { addDays, weekStart } from "../foundation/dates";
import { newEntry, type EntryRecord, type Kind } from "../foundation/entries";
import type { Lang } from "../foundation/language";
import { translateFor } from "../foundation/translate";

type Fields = Partial<Record<string, string>>;

type When = "today" | "monday" | "tomorrow";

/** The sample's records in their order, with the Russian texts; `links` name a record by its place. */
const rows: { kind: Kind; title: string; on?: When; body?: string; fields?: Fields; links?: Record<string, number> }[] =
  [
    {
      kind: "day",
      title: "",
      body: "В шесть закрыть ноутбук и испечь яблочный пирог с Лёвой.",
      fields: { stop: "1080" },
    },
    { kind: "project", title: "Семейная кухня", links: { goal: 2 } },
    {
      kind: "goal",
      title: "Четыре семейных ужина",
      on: "monday",
      fields: { period: "Сезоны", target: "4", value: "1" },
    },
    {
      kind: "task",
      title: "Купить яблоки по дороге домой",
      on: "today",
      fields: { main: "yes" },
      links: { project: 1 },
    },
    { kind: "task", title: "Отправить макет Ане", on: "today", fields: { main: "yes", done: "yes" } },
    { kind: "task", title: "Согласовать выпуск с редактором", on: "today", fields: { main: "yes", done: "yes" } },
    { kind: "task", title: "Разобрать правки к тексту", on: "today", fields: { minutes: "45" } },
    { kind: "task", title: "Позвонить в мастерскую" },
    { kind: "task", title: "Идея для обложки" },
    {
      kind: "task",
      title: "Составить меню",
      on: "tomorrow",
      fields: { moves: "2", person: "Семья" },
      links: { project: 1 },
    },
    { kind: "goal", title: "Выбрать рецепт к пятнице", on: "monday", fields: { period: "Недели" } },
    { kind: "note", title: "Летний пикник", fields: { archived: "yes" } },
    { kind: "note", title: "Яблочный пирог бабушки", body: "Яблоки, корица, мука и немного терпения." },
  ];

function dateOn(when: When, today: string): string {
  if (when === "monday") return weekStart(today);
  return when === "tomorrow" ? addDays(today, 1) : today;
}

/** The 13 records of the sample journal for `today`, new and unsaved, in the language `lang`. */
export function sampleRecords(today: string, lang: Lang, linux = true): EntryRecord[] {
  const text = (source: string) => translateFor(lang, linux, source);
  const records = rows.map((row) => {
    const record = row.kind === "day" ? newEntry("day", today, today) : newEntry(row.kind, text(row.title));
    if (row.on) record.date = dateOn(row.on, today);
    for (const [key, value] of Object.entries(row.fields ?? {}))
      if (value) record[key] = key === "person" ? text(value) : value;
    if (row.body) record.$body = text(row.body);
    record.created = today;
    return record;
  });
  rows.forEach((row, index) => {
    for (const [key, place] of Object.entries(row.links ?? {})) records[index][key] = records[place].uid;
  });
  return records;
}

const translatable = ["title", "$body", "person"] as const;

/**
 * The records after a change of language: an entry that is still a sample record (same kind
 * and title as one built in the old language) takes the new wording of each text the user
 * left as it was built; edited texts stay.
 */
export function retranslated(records: readonly EntryRecord[], today: string, from: Lang, to: Lang): EntryRecord[] {
  const before = sampleRecords(today, from);
  const after = sampleRecords(today, to);
  return records.map((record) => {
    const index = before.findIndex((old) => old.$kind === record.$kind && old.title === record.title);
    if (index < 0) return record;
    const changed = { ...record };
    for (const key of translatable) {
      const value = record[key];
      if (value && value === before[index][key]) changed[key] = after[index][key] ?? "";
    }
    return changed;
  });
}
