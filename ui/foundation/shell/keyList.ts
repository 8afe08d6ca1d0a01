// The shell's keys as the "Клавиши" sheet lists them: the Ctrl shortcuts keys.ts hears, Escape and
// F1 from keyboard.ts, Enter in the search field, the pages' own shortcuts, and Ctrl+Q and Ctrl+W,
// which the window itself hears before the page.
import type { KeyGroup } from "../features";
import { pageShortcuts } from "../pages";

const journalKeys: KeyGroup["keys"] = [
  { presses: [["Ctrl", "N"]], does: "Быстрая запись" },
  { presses: [["Ctrl", "K"]], does: "Поиск по папке" },
  { presses: [["Enter"]], does: "В поиске: открыть первый результат" },
  { presses: [["Ctrl", "R"]], does: "Перечитать папку" },
];

export const shellKeys: KeyGroup[] = [
  {
    title: "В любом месте",
    keys: [
      { presses: [["Ctrl", "?"]], does: "Показать эти клавиши" },
      { presses: [["Ctrl", ","]], does: "Открыть настройки" },
      { presses: [["Ctrl", "O"]], does: "Открыть папку дневника" },
      {
        presses: [
          ["Ctrl", "+"],
          ["Ctrl", "="],
        ],
        does: "Крупнее текст",
      },
      { presses: [["Ctrl", "-"]], does: "Мельче текст" },
      { presses: [["Ctrl", "0"]], does: "Обычный размер текста" },
      { presses: [["F1"]], does: "Пройти обучение" },
      { presses: [["Esc"]], does: "Закрыть окно поверх страницы или свернуть фокус" },
      {
        presses: [
          ["Ctrl", "Q"],
          ["Ctrl", "W"],
        ],
        does: "Закрыть Lumeth Day",
      },
    ],
  },
  {
    title: "В открытом дневнике",
    // Read when the sheet draws, once every feature has declared its pages.
    get keys() {
      return [
        ...journalKeys,
        ...pageShortcuts().map(({ shortcut }) => ({
          presses: [["Ctrl", shortcut.key.toUpperCase()]],
          does: shortcut.does,
        })),
        { presses: [["Ctrl", "Shift", "E"]], does: "Записать итог" },
      ];
    },
  },
];
