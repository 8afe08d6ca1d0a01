// The shell's keys as the "Клавиши" sheet lists them: the Ctrl shortcuts keys.ts hears, Escape and
// F1 from keyboard.ts, Enter in the search field, and Ctrl+Q and Ctrl+W, which the window itself
// hears before the page.
import type { KeyGroup } from "../features";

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
    keys: [
      { presses: [["Ctrl", "N"]], does: "Быстрая запись" },
      { presses: [["Ctrl", "K"]], does: "Поиск по папке" },
      { presses: [["Enter"]], does: "В поиске: открыть первый результат" },
      { presses: [["Ctrl", "R"]], does: "Перечитать папку" },
      { presses: [["Ctrl", "1"]], does: "Перейти к «Сегодня»" },
      { presses: [["Ctrl", "2"]], does: "Перейти во «Входящие»" },
      { presses: [["Ctrl", "3"]], does: "Перейти к неделе" },
      { presses: [["Ctrl", "Shift", "E"]], does: "Записать итог" },
    ],
  },
];
