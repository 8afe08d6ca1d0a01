import { afterAll, describe, expect, it, vi } from "vitest";
import { defaultLang, isLinux, type Lang } from "./language";
import { testApp } from "../testApp";
import { translateFor } from "./translate";
import { placeOverrides, translations } from "./translations";

describe("translateFor", () => {
  it.each<[Lang, boolean, string, string | undefined, string]>([
    ["en", false, "Вернуться", undefined, "Enter"],
    ["en", false, "Записать мысль и нажать Return", undefined, "Type a thought and press Enter"],
    ["ru", false, "Записать мысль и нажать Return", undefined, "Записать мысль и нажать Enter"],
    ["en", false, "Вернуться к сегодняшнему дню", undefined, "Return to today"],
    [
      "en",
      false,
      "Выберите любую тему. Вернуться можно через «Справку».",
      undefined,
      "Pick any topic. Return anytime through Help.",
    ],
    ["en", false, "x", "Press Return. Then Return, or Return", "Press Enter. Then Return, or Enter"],
    ["en", false, "x", "Returns.", "Returns."],
    ["ru", false, "Нажмите ⇧⌘E", undefined, "Нажмите Shift+Ctrl+E"],
    ["ru", true, "Откройте папку через Finder.", undefined, "Откройте папку через файловый менеджер."],
    ["ru", false, "Откройте папку через Finder.", undefined, "Откройте папку через Проводник."],
    ["en", true, "x", "Open the folder in Finder.", "Open the folder in Files."],
    ["en", false, "x", "Open the folder in Finder.", "Open the folder in File Explorer."],
    ["ru", false, "Файлы на другом Mac", undefined, "Файлы на другом компьютере"],
    [
      "ru",
      false,
      "Дневник хранится в выбранной вами папке на Mac. В обучении можно попробовать день Колвара или выбрать интересующую тему. Учебные записи не сохраняются.",
      undefined,
      "Дневник хранится в выбранной вами папке на компьютере. В обучении можно попробовать день Колвара или выбрать интересующую тему. Учебные записи не сохраняются.",
    ],
    [
      "en",
      false,
      "Дневник хранится в выбранной вами папке на Mac. В обучении можно попробовать день Колвара или выбрать интересующую тему. Учебные записи не сохраняются.",
      undefined,
      "Choose a folder on your computer for your journal. In the tour, try a day with Kolvar or pick a topic. Practice entries are never saved.",
    ],
  ])("%s, linux %s: %j (override %j) reads %j", (lang, linux, source, override, expected) => {
    expect(translateFor(lang, linux, source, override)).toBe(expected);
  });

  it("prefers the override of a place to the table, in English only", () => {
    expect(translateFor("en", false, "Записка себе")).toBe("Note to yourself");
    expect(translateFor("en", false, ...placeOverrides.eveningLetter)).toBe("Note to self");
    expect(translateFor("ru", false, ...placeOverrides.eveningLetter)).toBe("Записка себе");
  });

  it.each(["Нет такой строки ⌘K", "constructor", "toString"])("shows %j as it stands when no row exists", (source) => {
    expect(translateFor("en", false, source)).toBe(source.replace("⌘", "Ctrl+"));
  });
});

describe("translate", () => {
  it("follows the language preference at every call", () => {
    const { prefs, translate } = testApp().app;
    prefs.lang = "en";
    expect(translate("Сохранено")).toBe("Saved");
    prefs.lang = "ru";
    expect(translate("Сохранено")).toBe("Сохранено");
  });
});

describe("defaultLang and isLinux", () => {
  it.each([
    ["ru-RU", "ru"],
    ["RU", "ru"],
    ["ru", "ru"],
    ["en-US", "en"],
    ["uk-UA", "en"],
    ["", "en"],
  ])("defaultLang(%j) is %j", (preferred, lang) => {
    expect(defaultLang(preferred)).toBe(lang);
  });

  it.each([
    ["Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15", true],
    ["Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15", false],
    ["Mozilla/5.0 (Windows NT 10.0; Win64; x64)", false],
  ])("isLinux(%j) is %s", (userAgent, linux) => {
    expect(isLinux(userAgent)).toBe(linux);
  });
});

describe("the translation table", () => {
  const keys = Object.keys(translations);
  const spaced = new Set(["Передать: ", "Шесть недель работы · Пауза с ", " по "]);

  it("holds Russian keys and non-empty English texts", () => {
    expect(keys.filter((key) => !/\p{Script=Cyrillic}/u.test(key))).toEqual([]);
    expect(keys.filter((key) => translations[key].trim() === "")).toEqual([]);
  });

  it("has no stray spaces around its texts", () => {
    expect(keys.filter((key) => key !== key.trim() && !spaced.has(key))).toEqual([]);
    expect(keys.filter((key) => (key !== key.trim()) !== (translations[key] !== translations[key].trim()))).toEqual([]);
  });
});

afterAll(() => {
  vi.unstubAllEnvs();
});

// Each zone changes its clocks between the first two and between the last two dates.
describe.each([
  {
    zone: "America/New_York",
    dates: ["2026-03-07", "2026-03-08", "2026-10-31", "2026-11-01"],
    en: ["Mar 7", "Mar 8", "Oct 31", "Nov 1"],
    ru: ["7 мар.", "8 мар.", "31 окт.", "1 нояб."],
  },
  {
    zone: "Europe/Berlin",
    dates: ["2026-03-28", "2026-03-29", "2026-10-24", "2026-10-25"],
    en: ["Mar 28", "Mar 29", "Oct 24", "Oct 25"],
    ru: ["28 мар.", "29 мар.", "24 окт.", "25 окт."],
  },
])("formatDate in $zone", ({ zone, dates, en, ru }) => {
  it("keeps the calendar day across both daylight-saving changes", async () => {
    vi.stubEnv("TZ", zone);
    const { prefs, formatDate } = testApp().app;
    const offsets = dates.map((date) => new Date(`${date}T12:00:00`).getTimezoneOffset());
    expect(offsets[0]).not.toBe(offsets[1]);
    expect(offsets[2]).not.toBe(offsets[3]);

    prefs.lang = "en";
    expect(dates.map((date) => formatDate(date))).toEqual(en);
    prefs.lang = "ru";
    expect(dates.map((date) => formatDate(date))).toEqual(ru);
  });

  it("formats in the language and with the options asked for", async () => {
    vi.stubEnv("TZ", zone);
    const { prefs, formatDate } = testApp().app;
    const cases: [Lang, Intl.DateTimeFormatOptions | undefined, string][] = [
      ["ru", undefined, "2 мар."],
      ["en", undefined, "Mar 2"],
      ["ru", { weekday: "long", day: "numeric", month: "long" }, "понедельник, 2 марта"],
      ["en", { weekday: "long", day: "numeric", month: "long" }, "Monday, March 2"],
      ["ru", { month: "short", day: "numeric", year: "numeric" }, "2 мар. 2026 г."],
      ["en", { month: "short", day: "numeric", year: "numeric" }, "Mar 2, 2026"],
      ["ru", { weekday: "short" }, "пн"],
      ["en", { weekday: "short" }, "Mon"],
      ["ru", undefined, "2 мар."],
    ];
    for (const [lang, options, expected] of cases) {
      prefs.lang = lang;
      expect(formatDate("2026-03-02", options)).toBe(expected);
    }
  });
});
