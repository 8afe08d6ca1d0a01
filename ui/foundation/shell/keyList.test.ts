// The "Клавиши" sheet says what each key does: every chord it lists must be heard as it says, every
// shortcut the page hears must be listed, and every text must have its English row.
import { describe, expect, it } from "vitest";
import { testApp } from "../../testApp";
import { shortcutOf, type KeyPress, type Shortcut } from "../keys";
import { translations } from "../translations";
import { shellKeys } from "./keyList";

// The keys that open a page are the features' page declarations, which an app declares.
testApp();

/** What the sheet says each shortcut does; a new shortcut fails the type check until it is listed. */
const says: Record<Shortcut, string> = {
  keys: "Показать эти клавиши",
  settings: "Открыть настройки",
  open: "Открыть папку дневника",
  bigger: "Крупнее текст",
  smaller: "Мельче текст",
  normal: "Обычный размер текста",
  quick: "Быстрая запись",
  search: "Поиск по папке",
  refresh: "Перечитать папку",
  today: "Перейти к «Сегодня»",
  inbox: "Перейти во «Входящие»",
  week: "Перейти к неделе",
  evening: "Записать итог",
};

// The key a US layout reports for each name the sheet shows, with Shift where it takes one.
const named: Record<string, Pick<KeyPress, "code" | "key"> & { shift?: boolean }> = {
  ",": { code: "Comma", key: "," },
  "?": { code: "Slash", key: "?", shift: true },
  "+": { code: "Equal", key: "+", shift: true },
  "=": { code: "Equal", key: "=" },
  "-": { code: "Minus", key: "-" },
};

function pressOf(chord: string[]): KeyPress {
  const name = chord.at(-1)!;
  const shiftKey = chord.includes("Shift") || !!named[name]?.shift;
  const key = named[name] ?? {
    code: /^\d$/.test(name) ? `Digit${name}` : `Key${name}`,
    key: shiftKey ? name : name.toLowerCase(),
  };
  return { code: key.code, key: key.key, ctrlKey: chord[0] === "Ctrl", shiftKey };
}

const rows = shellKeys.flatMap((group) => group.keys);
const ctrlChords = rows.flatMap((row) =>
  row.presses.filter((chord) => chord[0] === "Ctrl").map((chord) => ({ chord, does: row.does })),
);
const windowKeys = new Set(["Ctrl+Q", "Ctrl+W"]);

describe("the keyboard shortcuts sheet", () => {
  it.each(ctrlChords.filter(({ chord }) => !windowKeys.has(chord.join("+"))))(
    "$chord is heard as it says: $does",
    ({ chord, does }) => {
      const { action } = shortcutOf(pressOf(chord), true);
      expect(action && says[action]).toBe(does);
    },
  );

  it("lists every shortcut the page hears", () => {
    const listed = new Set(rows.map((row) => row.does));
    expect(Object.values(says).filter((does) => !listed.has(does))).toEqual([]);
  });

  it("lists Ctrl+Q and Ctrl+W, which the window hears before the page", () => {
    const listed = ctrlChords.filter(({ chord }) => windowKeys.has(chord.join("+")));
    expect(listed.map(({ chord }) => chord.join("+"))).toEqual([...windowKeys]);
    for (const { chord } of listed) expect(shortcutOf(pressOf(chord), true).matched).toBe(false);
  });

  it("has an English text for every heading and line", () => {
    const texts = shellKeys.flatMap((group) => [group.title, ...group.keys.map((row) => row.does)]);
    expect(texts.filter((text) => !Object.hasOwn(translations, text))).toEqual([]);
  });
});
