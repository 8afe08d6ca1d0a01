/**
 * Russian source text -> English text. The Russian text is the key, character for
 * character: «», the ellipsis, non-breaking spaces, line breaks and surrounding spaces
 * all count. A text missing here shows in Russian in the English interface too.
 */
export const translations: Readonly<Record<string, string>> = {
  // Shell: pages, sidebar, header, sheet frame, notices and lists.
  Сегодня: "Today",
  Входящие: "Inbox",
  Заметки: "Notes",
  Проекты: "Projects",
  Ревью: "Review",
  Архив: "Archive",
  Перезапуск: "Restart",
  "Моя папка": "My folder",
  Настройки: "Settings",
  "Скрыть панель": "Hide sidebar",
  Ещё: "More",
  Фокус: "Focus",
  мин: "min",
  "Пройти обучение": "Take the tour",
  "Ширина панели": "Sidebar width",
  "Показать панель": "Show sidebar",
  Назад: "Back",
  Вперёд: "Forward",
  "Пример Колвара": "Kolvar’s example",
  "Быстрая запись": "Quick note",
  Поиск: "Search",
  Закрыть: "Close",
  "Записать итог": "Reflect on today",
  "О Lumeth Day": "About Lumeth Day",
  "Показать ещё": "Show more",

  // Entry kinds: editor titles and goal periods.
  Дело: "Task",
  День: "Day",
  Проект: "Project",
  Заметка: "Note",
  Неделя: "Week",
  Сезон: "Season",
  Год: "Year",
  Цель: "Goal",
  "Начало сезонов": "Start of seasons",

  // Opening and saving a journal: notices, the empty-folder question, limits, conflicts.
  Сохранено: "Saved",
  Отменить: "Undo",
  "Откройте приложение для компьютера": "Open the desktop app",
  "Не удалось прочитать часть записей. Проверьте «Моя папка».": "Some files could not be read. See My folder.",
  "Начать в этой папке?": "Start in this folder?",
  "Здесь нет записей Lumeth Day. В выбранной папке появятся подпапки с Markdown-файлами. Другие файлы останутся на месте.":
    "No Lumeth Day entries here yet. The app will create subfolders for Markdown files and leave everything else in place.",
  Отмена: "Cancel",
  Начать: "Start",
  "Создать дневник…": "Create journal…",
  "Открыть свой дневник…": "Open my journal…",
  "Другая папка…": "Choose folder…",
  "Выберите до трёх главных дел": "Choose up to three priorities",
  "Уже пять активных проектов": "You already have five active projects",
  "На сезон можно выбрать до трёх целей.": "Choose up to three goals per season.",
  "Файл изменён или перемещён вне Lumeth Day. Оригинал не перезаписан.":
    "The file changed or moved outside Lumeth Day. The original was left untouched.",

  // Search, notes and archive.
  "Поиск по папке": "Search this folder",
  Вернуть: "Restore",
  "Дневник и заметки": "Journal and notes",
  "Новая заметка": "New note",
  "Импорт Markdown…": "Import Markdown…",
  "В архиве пока пусто": "Nothing archived yet",

  // Entry editor, attachments and version history.
  Сохранить: "Save",
  "Закончить работу к": "Finish work at",
  Название: "Title",
  Дата: "Date",
  Минут: "Minutes",
  Главное: "Priorities",
  "Обещание кому (необязательно)": "Promise to (optional)",
  "Без проекта": "No project",
  Сейчас: "Current",
  Единица: "Unit",
  "Намерение дня": "Today’s intention",
  "Намерение периода": "Intention for this period",
  "Текст Markdown": "Markdown text",
  Описание: "Description",
  Итоги: "Reflection",
  "Прикрепить копию": "Attach a copy",
  Вложения: "Attachments",
  История: "History",
  "В архив": "Archive",
  Восстановить: "Restore",
  "Нет версий": "No previous versions",

  // Settings, about and folder screens.
  Тема: "Theme",
  "Как в системе": "System",
  Светлая: "Light",
  Тёмная: "Dark",
  "Размер текста": "Text size",
  "Показывать первые шаги": "Show first steps",
  "Подсказки о переносе и подведении итогов": "Suggestions for rescheduling and reflection",
  Анимации: "Animations",
  "Архивировать Входящие старше 21 дня при открытии": "Archive inbox items older than 21 days at launch",
  "Проверять обновления автоматически": "Automatically check for updates",
  "Проверить обновления…": "Check for Updates…",
  "Дневник, планы и заметки в ваших файлах Markdown.": "Journal, plans and notes in your own Markdown files.",
  "В примере нет файлов на диске.": "The example doesn’t save files to disk.",
  "Выйти из примера": "Leave example",
  Пропущено: "Skipped",
  "Открыть папку": "Open folder",
  "Закрыть папку, оставив файлы на месте": "Close folder and keep files in place",
  "Все разделы": "All sections",

  // Today: heading, landscape, morning form, day plan.
  "Неделя паузы": "Rest week",
  Вечер: "Evening",
  "На что оставить время?": "What will you make time for?",
  "День завершён": "Day closed",
  "Записка себе": "Note to yourself",
  "Неделю назад": "One week ago",
  "Главное сделано": "Priorities complete",
  "Перезапуск за 10 минут": "10-minute restart",
  "Заполните одно поле или оба. Записи сохранятся в вашей папке.":
    "Fill in one or both fields. Your entries stay in your folder.",
  "Скрыть первые шаги": "Hide first steps",
  "Как вы хотите провести этот день?": "How would you like to spend the day?",
  "Например, спокойно поужинать с семьёй": "Have a quiet dinner with my family",
  "Какое одно дело поможет?": "What one task would help?",
  "Например, отправить макет до обеда": "Send the design before lunch",
  "Сохранить план": "Save plan",
  "Начать день": "Start the day",
  "Выбрать из Входящих": "Choose from Inbox",
  "Выберите дело, чтобы сохранить утренний план вместе с ним.":
    "Choose a task to save it together with your morning plan.",
  "Когда закончите дело, нажмите кружок слева от него. Вечером нажмите «Записать итог».":
    "When you finish a task, click the circle to its left. This evening, choose “Reflect on today”.",
  "Остальные дела": "Other tasks",
  "Добавить главное дело": "Add a priority",
  "Добавить дело": "Add task",
  Добавить: "Add",

  // Stop time, durations and the focus timer.
  "До конца работы": "Time left",
  Перенести: "Move to tomorrow",
  Оставить: "Keep here",
  Пауза: "Pause",
  Продолжить: "Resume",
  Готово: "Done",
  "Свернуть таймер": "Minimize timer",
  "Остановить таймер": "Stop timer",

  // Quick capture and Inbox.
  "Во Входящие": "Add to Inbox",
  "Что пришло в голову?": "What’s on your mind?",
  Записать: "Capture",
  "Записать мысль и нажать Return": "Type a thought and press Return",
  "Здесь пока тихо": "All clear",
  "Что сделать с этой записью?": "What would you like to do with this?",
  "На дату…": "Pick a date…",
  "В заметки": "Move to notes",
  Отпустить: "Let go",
  Разобрать: "Review",

  // Evening reflection and the closed day.
  "Этот день ещё впереди.": "This day is still ahead.",
  "Что хочется запомнить?": "What do you want to remember?",
  "Как всё сложилось?": "How did it go?",
  Удалось: "As planned",
  "Вышло иначе": "Differently",
  "Взять намерение на завтра": "Carry this intention into tomorrow",
  "Один шаг на завтра (необязательно)": "One step for tomorrow (optional)",
  "Одна строка о дне": "One line about your day",
  "Подставить пример Колвара": "Use Kolvar’s example",
  "Что взять на завтра?": "What goes to tomorrow?",
  "Завершить день": "Finish the day",
  Утро: "Morning",
  "На следующее утро": "For your next morning",
  "Дела этого дня": "Tasks from this day",
  "Изменить итог": "Edit reflection",
  "Продолжить день": "Keep going",
  "Утро Колвара": "Kolvar’s next morning",

  // Restart after a pause. "Договорённость" is also written into the agreement task.
  Договорённость: "Commitment",
  "С возвращением": "Welcome back",
  "Пропущенные дни можно оставить пустыми.": "It’s fine to leave skipped days blank.",
  "Что сегодня важно для вас?": "What matters to you today?",
  "Один маленький шаг": "One small step",
  "Вернуться к сегодняшнему дню": "Return to today",

  // Task rows, task menu, replace and resolve sheets. "Передать: " is written into the title.
  "Передать: ": "Hand off to: ",
  "Завершить дело": "Complete task",
  "Что оставить на потом?": "What can wait?",
  "Выберите дело, которое уступит место в главной тройке. Оно останется в плане дня.":
    "Choose a priority to replace. It will stay on your list for the day.",
  Изменить: "Edit",
  "На следующий день": "Move one day ahead",
  "Что мешает начать?": "What’s in the way?",
  "Заменить дело первым шагом": "Replace with first step",
  "Кому передать?": "Who could take this on?",
  "Запланировать передачу": "Plan handoff",
  "Решить позже": "Decide later",
  "Отпустить в архив": "Archive task",

  // Period pages, week block, weekly review and review hub.
  "Намерение и итоги": "Intention and reflection",
  "Что сделает эту неделю хорошей?": "What would make this a good week?",
  "Что завершить за шесть недель?": "What will you finish in six weeks?",
  "Кем я хочу стать?": "Who do I want to become?",
  "Что вы выбрали на эту неделю": "What you chose for this week",
  "Цели недели": "Weekly goals",
  "Цели сезона": "Season goals",
  "Цели года": "Yearly goals",
  "Обзор недели · 30 минут": "Weekly review · 30 min",
  "Записать итоги": "Write a reflection",
  "Перенесено дважды": "Moved twice",
  "Строки из дневника": "From your journal",
  "Главные дела за завершённые дни": "Priorities on days you closed",
  "Что на этой неделе вас порадовало?": "What brought you joy this week?",
  "О чём нужно договориться заново?": "What needs to be renegotiated?",
  "Что можно отпустить?": "What can you let go of?",
  "Один результат следующей недели": "One outcome for next week",
  "Что упростить в самой системе?": "What could you simplify in your routine?",
  "Можно оставить пустым": "Optional",
  Дальше: "Next",
  "Сохранить итоги": "Save review",
  "Остановиться и свериться": "Pause and reflect",
  "Что стоит продолжить, а что уже можно отпустить?": "What’s worth continuing? What can you let go of?",
  Обещания: "Promises",

  // Projects and goals.
  "Без цели": "No goal",
  "Соберите дела вокруг одной цели": "Bring tasks together around a goal",
  "Новый проект": "New project",
  "← Все проекты": "← All projects",
  "Изменить проект": "Edit project",
  "По желанию свяжите проект с целью недели, сезона или года.":
    "You can link this project to a weekly, seasonal or yearly goal. This is optional.",
  "Новая цель": "New goal",
  "Отменить создание": "Cancel new goal",
  "Какого результата хотите достичь?": "What would you like to achieve?",

  // Seasons.
  "Шесть недель работы · Пауза с ": "Six weeks of work · Rest from ",
  " по ": " to ",

  // Guided tour: sheet frame, lesson 0, one-minute example, sample bar and box.
  "Как всё связано": "How it fits together",
  "Освободить вечер": "Free up my evening",
  "Довести идею до конца": "Finish a project",
  "Попробуйте выбрать одно дело. Кружок отмечает его выполненным.": "Pick one task. Click its circle to complete it.",
  "Что хочется вернуть в свой день?": "What do you want more time for?",
  "Колвар хочет чаще бывать с сыном. Сегодня это пирог. У него есть причина закончить работу в шесть, даже если список дел ещё не пуст.":
    "Kolvar wants more time with his son. Today that means baking a pie. He has a reason to stop work at six even if his list isn’t empty.",
  "Намерение задаёт направление. Цель — результат, который можно заметить. Проект собирает дела. Одно дело можно сделать сегодня.":
    "An intention gives direction. A goal is an outcome you can notice. A project groups tasks. A task is one action you can take today.",
  "Год → Сезон → Неделя помогают выбрать масштаб. В «Сегодня» достаточно одного дела. Остальные разделы найдёте в «Ещё».":
    "Year → Season → Week help you choose a time frame. One task is enough in Today. Look under More for the other sections.",
  "С чего хочется начать?": "Where do you want to begin?",
  "Начните с дня. Выберите время остановки и решите, какое дело можно перенести. Сегодня не нужно планировать весь год.":
    "Start with today. Choose when to stop and what can wait. You can leave the rest of the year open.",
  "Откройте «Цели и проекты». Назовите один видимый результат и ближайший шаг. Так станет понятно, с чего начать завтра.":
    "Open Goals & projects. Name one visible result and the next action. Tomorrow you’ll know where to start.",
  "К обучению": "Back to tour",
  "Пример за минуту": "One-minute example",
  "Открыть раздел": "Open section",
  "Попробуйте в примере": "Try in the sample",
  "Следующая тема": "Next topic",
  "Учебный пример": "Practice day",
  "Что сегодня важно?": "What matters today?",
  "Как отметить сделанное?": "How do I finish a task?",
  "День Колвара завершён": "Kolvar’s day is complete",
  "Колвар хочет вечером испечь пирог с сыном. Для этого нужны яблоки. Начните с одного дела.":
    "Kolvar wants to bake a pie with his son this evening. They need apples. Start with one task.",
  "Представьте, что дело сделано. Нажмите на кружок слева от него.":
    "Imagine the task is done. Click the circle to its left.",
  "Лёва сам разложил яблоки в форме. Получилось целое солнце.":
    "Leo arranged the apples in the pan. They looked just like the sun.",
  "Это тренировка. Ничего из примера не попадёт в ваш дневник.":
    "This is just practice. Nothing here will be added to your journal.",
  "Все темы": "All topics",
  "Перейти к вечеру": "Go to evening",
  "Сохранить итог": "Save reflection",
  Вернуться: "Return",
  "Изменения не сохраняются": "Changes aren’t saved",
  "В свой дневник": "My journal",
  "Выберите любую тему. Вернуться можно через «Справку».": "Pick any topic. Return anytime through Help.",

  // Sample journal, written once in the language of the moment.
  "В шесть закрыть ноутбук и испечь яблочный пирог с Лёвой.": "Close the laptop at six and bake an apple pie with Leo.",
  "Семейная кухня": "Family kitchen",
  "Четыре семейных ужина": "Four family dinners",
  "Купить яблоки по дороге домой": "Pick up apples on the way home",
  "Отправить макет Ане": "Send the design to Anna",
  "Согласовать выпуск с редактором": "Confirm the release with the editor",
  "Разобрать правки к тексту": "Review the edits",
  "Позвонить в мастерскую": "Call the repair shop",
  "Идея для обложки": "Cover idea",
  "Составить меню": "Plan the menu",
  Семья: "Family",
  "Выбрать рецепт к пятнице": "Pick a recipe by Friday",
  "Летний пикник": "Summer picnic",
  "Яблочный пирог бабушки": "Grandma’s apple pie",
  "Яблоки, корица, мука и немного терпения.": "Apples, cinnamon, flour and a little patience.",

  // Update checks.
  "Установлена последняя версия": "You’re up to date",
  "Сервис обновлений пока недоступен": "Update service unavailable",
  "Установить и перезапустить": "Install and restart",

  // Welcome screen.
  "На что вам хочется\nоставить время сегодня?": "What would you like\nto make time for today?",
  "Начните с одного желания. Lumeth Day поможет выбрать до\u00a0трёх\u00a0дел и вовремя остановиться.":
    "Start with one intention. Choose up to three priorities and know when to stop.",
  "С чего начнём?": "Where would you like to start?",
  "Дневник хранится в выбранной вами папке на Mac. В обучении можно попробовать день Колвара или выбрать интересующую тему. Учебные записи не сохраняются.":
    "Choose a folder on your Mac for your journal. In the tour, try a day with Kolvar or pick a topic. Practice entries are never saved.",
  "Записи хранятся локально. Аккаунт не нужен.": "Your files stay on this computer. No account needed.",

  // Editor, search, notes, archive, settings, about and folder screens: texts the groups above lack.
  "Команда Lumeth": "The Lumeth team",
};

/**
 * English wording that a place of use gives instead of the table's row, for
 * `translate(...placeOverrides.someplace)`. The table keeps its own wording for every
 * other place.
 */
export const placeOverrides = {
  /** Today: heading of the morning note left on the last lived day. */
  morningNote: ["Записка себе", "Note to self"],
  /** Evening sheet: label of the note-to-self field. */
  eveningLetter: ["Записка себе", "Note to self"],
  /** Closed-day view: heading of the box where the note to self is changed. */
  closedDayLetter: ["Записка себе", "Note to self"],
} as const satisfies Readonly<Record<string, readonly [source: string, english: string]>>;
