import { noonOf } from "./dates";
import type { Lang } from "./language";
import { translations } from "./translations";

function fileManager(lang: Lang, linux: boolean): string {
  if (lang === "en") return linux ? "Files" : "File Explorer";
  return linux ? "файловый менеджер" : "Проводник";
}

/**
 * The text to show for a Russian source text. The sources were written for another
 * desktop, so its key symbols and platform words are adapted in both languages.
 */
export function translateFor(lang: Lang, linux: boolean, source: string, override?: string): string {
  let text = source;
  if (lang === "en") {
    text = override ?? (Object.hasOwn(translations, source) ? translations[source] : source);
  }
  return text
    .replaceAll("⌘", "Ctrl+")
    .replaceAll("⇧", "Shift+")
    .replace(/\bReturn(?=\.|$)/g, "Enter")
    .replaceAll("Finder", fileManager(lang, linux))
    .replaceAll("на Mac", "на компьютере")
    .replaceAll("другом Mac", "другом компьютере")
    .replaceAll(" Mac", " computer");
}

const defaultDateOptions: Intl.DateTimeFormatOptions = { day: "numeric", month: "short" };
/** A YYYY-MM-DD date in the interface language, taken at local noon so it never shifts a day. */
export function formatDateIn(
  formatters: Map<string, Intl.DateTimeFormat>,
  lang: Lang,
  date: string,
  options: Intl.DateTimeFormatOptions = defaultDateOptions,
): string {
  const locale = lang === "en" ? "en-US" : "ru-RU";
  const key = locale + JSON.stringify(options);
  let formatter = formatters.get(key);
  if (!formatter) {
    formatter = new Intl.DateTimeFormat(locale, options);
    formatters.set(key, formatter);
  }
  return formatter.format(noonOf(date));
}
