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
  "недопустимое имя": "name not allowed",
  "не UTF-8": "not UTF-8",
  "нет доступа": "no permission",
  "больше 64 МБ": "over 64 MB",
  "не запись Lumeth Day": "not a Lumeth Day entry",
  "Запись изменена в другом месте": "Changed elsewhere",
  "Версия с другого компьютера": "A version from another computer",
  "Есть версия с другого компьютера": "A version from another computer",
  "«{title}» изменена на двух компьютерах": "“{title}” was changed on two computers",
  "Восстановлен несохранённый текст": "Unsaved text restored",
  "Оставить мою": "Keep mine",
  "Взять другую": "Take theirs",
  "Файл удалён или перемещён.": "The file was deleted or moved.",
  "Дневник создан: {path}": "Journal created: {path}",
  "Открываю дневник… {percent} %": "Opening journal… {percent}%",
  "Папка дневника не найдена: {path}": "Journal folder not found: {path}",
  Повторить: "Try again",
  "Дневник не открыт: во Входящие ничего не записано.": "No journal is open, so nothing was added to the Inbox.",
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
  "Проверять орфографию": "Check spelling",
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
  // The tour's lessons after the first.
  Намерение: "Intention",
  "Каким должен получиться этот день?": "How do you want this day to go?",
  "Утром Колвар пишет одну строку: «В шесть закрыть ноутбук и испечь яблочный пирог с Лёвой». Это ещё не дело, а направление дня.":
    "In the morning Kolvar writes one line: “Close the laptop at six and bake an apple pie with Leo.” It isn’t a task yet. It gives the day a direction.",
  "Откройте «Сегодня» и запишите намерение в первое поле. Чтобы изменить его или время остановки, нажмите на пейзаж.":
    "Open Today and write your intention in the first field. To change it or your stop time, click the landscape.",
  "Хорошее намерение говорит, ради чего этот день. Когда дел слишком много, оно подскажет, что оставить.":
    "A good intention says what the day is for. When there’s too much to do, it tells you what to keep.",
  "Что Колвар запишет в намерение?": "What should Kolvar write as his intention?",
  "Побыть с сыном": "Time with my son",
  "Да, это и есть направление. Ради него Колвар закончит работу в шесть, а дела подстроятся.":
    "Yes, that’s the direction. It’s why Kolvar stops at six, and the tasks fit around it.",
  "Купить яблоки": "Buy apples",
  "Это дело, а не намерение. Добавьте его в список, а в намерении оставьте то, ради чего нужны яблоки.":
    "That’s a task, not an intention. Add it to the list and keep what the apples are for as your intention.",
  "Нажмите на пейзаж и посмотрите, когда Колвар заканчивает работу.":
    "Click the landscape to see when Kolvar stops work.",
  "Дела и главное": "Priorities",
  "Какие три дела важнее всего сегодня?": "Which three tasks matter most today?",
  "У Колвара сегодня макет для Ани, выпуск с редактором и яблоки. Правки к тексту тоже ждут, но им можно подождать до завтра.":
    "Today Kolvar has the design for Anna, the release with the editor and the apples. The edits are waiting too, but they can wait until tomorrow.",
  "Звезда делает дело главным. Кружок слева отмечает его выполненным. В меню «…» дело можно перенести, передать или убрать.":
    "A star makes a task a priority. The circle on the left completes it. The … menu moves a task, hands it off or puts it away.",
  "Главных дел не больше трёх. Если появилось четвёртое, сначала решите, какое из трёх уступит ему место.":
    "You can have up to three priorities. When a fourth turns up, first decide which of the three makes room for it.",
  "Появилось срочное четвёртое дело. Как быть?": "An urgent fourth task turns up. What now?",
  "Заменить приоритет": "Swap a priority",
  "Снимите звезду с менее важного дела и отдайте её новому. Снятое дело останется в списке на сегодня.":
    "Unstar a less important task and star the new one. The other task stays on today’s list.",
  "Оставить обычным делом": "Keep it as a task",
  "Тоже хорошо. Новое дело будет в списке без звезды, а три главных останутся прежними.":
    "That works too. The new task goes on the list without a star, and your three priorities stay as they are.",
  "Снимите звезду у дела и верните её обратно.": "Unstar a task and add the star back.",
  "Куда деть мысль, которая отвлекает?": "Where does a distracting thought go?",
  "Посреди работы Колвар вспоминает про мастерскую и про идею для обложки. Если заняться ими сейчас, макет не будет готов вовремя.":
    "In the middle of work Kolvar remembers the repair shop and an idea for the cover. If he deals with them now, the design won’t be ready on time.",
  "Нажмите ⌘N, запишите мысль и возвращайтесь к работе. Запись попадёт во «Входящие».":
    "Press ⌘N, write the thought down and get back to work. It goes to your Inbox.",
  "Разберите «Входящие», когда выдастся минута: на сегодня, на другой день, в заметки или в архив.":
    "Sort your Inbox when you have a minute: into today, another day, your notes or the archive.",
  "Во «Входящих» звонок в мастерскую и рецепт пирога. Что с ними сделать?":
    "Your Inbox holds a call to the repair shop and a pie recipe. What do you do with them?",
  "Позвонить сегодня": "Call today",
  "Выберите «Сегодня», и звонок станет делом на сегодня. Если он займёт пять минут, просто позвоните.":
    "Choose Today and the call becomes one of today’s tasks. If it takes five minutes, just make the call.",
  "Рецепт уже есть": "I have the recipe",
  "Тогда выберите «В заметки». Рецепт останется под рукой, и его найдёт поиск.":
    "Then choose Move to notes. The recipe stays at hand, and search will find it.",
  "Разберите первую запись. Выберите «Сегодня» или «В заметки».": "Choose Today or Move to notes for the first item.",
  "Фокус и время": "Focus & time",
  "Успеете ли вы всё до шести?": "Will you get it all done by six?",
  "В 17:35 у Колвара осталось 25 минут, а правки к тексту займут все 45. Пирог ждать не будет.":
    "At 17:35 Kolvar has 25 minutes left, and the edits will take a full 45. The pie won’t wait.",
  "Задайте время остановки на пейзаже «Сегодня». Укажите у дела, сколько минут оно займёт. Кнопка «Фокус» запускает таймер для одного дела.":
    "Set a stop time on the Today landscape. Give a task the minutes it needs. The Focus button starts a timer for one task.",
  "Когда времени не хватает, Lumeth Day подскажет, какое дело можно перенести.":
    "When time runs short, Lumeth Day suggests a task that can wait.",
  "Правкам нужно 45 минут, а осталось 25. Что выберете?":
    "The edits need 45 minutes and 25 are left. What do you choose?",
  "Перенесите правки на завтра прямо из подсказки. В шесть ноутбук закроется вовремя.":
    "Move the edits to tomorrow right from the suggestion. The laptop closes at six.",
  "Сделать часть": "Do a small part",
  "Запустите фокус на 25 минут и сделайте первую половину. Остальное спокойно перенесите на завтра.":
    "Start a 25-minute focus and do the first half. Move the rest to tomorrow without worry.",
  "В меню «…» у дела выберите «Фокус». Esc вернёт вас сюда.": "Choose Focus in a task’s … menu. Esc returns here.",
  "Обещания и перенос": "Promises & delays",
  "Почему одно дело всё время откладывается?": "Why does one task keep slipping?",
  "Колвар обещал семье составить меню и уже дважды переносил это дело. Оно несложное, просто непонятно, с чего начать.":
    "Kolvar promised his family he’d plan the menu, and he has moved the task twice already. It isn’t hard; he just doesn’t know where to start.",
  "Дело, перенесённое дважды, видно на странице «Неделя». Нажмите «Разобрать»: его можно уменьшить, передать, перенести или отпустить.":
    "A task moved twice shows on the Week page. Choose Review to make it smaller, hand it off, move it or let it go.",
  "Обещания людям собраны справа, в «Обещаниях». Они видны всю неделю, пока дело не сделано.":
    "Promises to people are listed on the right under Promises. They stay in view all week until the task is done.",
  "«Составить меню» вот-вот перенесётся в третий раз. Что дальше?":
    "“Plan the menu” is about to move a third time. What next?",
  "Уменьшить шаг": "Make it smaller",
  "Назовите дело «Выбрать три блюда». Маленький шаг легче начать сегодня.":
    "Rename it “Pick three dishes”. A small step is easier to start today.",
  Передать: "Hand it off",
  "Передайте дело Лёве: пусть выберет блюда сам. Оно останется в обещаниях, пока меню не будет готово.":
    "Hand it to Leo and let him pick the dishes. It stays among your promises until the menu is ready.",
  "Найдите «Составить меню» среди перенесённых дел. Откройте разбор.":
    "Find “Plan the menu” among delayed tasks and review it.",
  "Вечер и записка": "Evening & letter",
  "Что останется от этого дня?": "What will you keep from today?",
  "Пирог готов, а Лёва сам разложил яблоки в форме. Колвар хочет запомнить именно это, а не список сделанного.":
    "The pie is ready, and Leo arranged the apples in the pan himself. That is what Kolvar wants to remember, not the list of what he got done.",
  "Вечером нажмите «Записать итог» на странице «Сегодня». Напишите строку о дне, выберите дела на завтра и завершите день.":
    "In the evening choose Reflect on today on the Today page. Write one line about the day, pick the tasks for tomorrow and finish the day.",
  "Записка себе встретит вас утром, прямо над планом нового дня.":
    "A note to self greets you in the morning, right above the new day’s plan.",
  "Вечер прошёл не так, как задумывалось. Что записать?": "The evening didn’t go as planned. What do you write?",
  "Так и напишите. Строка о дне — не отчёт, и честное «вышло иначе» пригодится в обзоре недели.":
    "Write just that. The day’s line isn’t a report, and an honest “it went differently” helps in the weekly review.",
  "Запомнить другое": "Keep another memory",
  "Найдите в дне хотя бы одну хорошую минуту и запишите её. Через месяц вы будете рады её перечитать.":
    "Find one good moment in the day and write it down. A month from now you’ll be glad to read it again.",
  "Нажмите «Записать итог». Оставьте строку Колвара и завершите день.":
    "Choose Reflect on today, add Kolvar’s sample line and finish the day.",
  "Чем запомнится эта неделя?": "What will this week be remembered for?",
  "На этой неделе Колвар хочет выбрать рецепт к пятнице. Всё остальное — работа, и её, как всегда, много.":
    "This week Kolvar wants to pick a recipe by Friday. Everything else is work, and as always there’s plenty of it.",
  "На странице «Неделя» видны дни, цель недели и обещания. В конце недели откройте обзор: пять вопросов помогут подвести итог и задать следующую.":
    "The Week page shows the days, the weekly goal and your promises. At the end of the week open the review: five questions help you sum up and set the next one.",
  "Одной цели на неделю достаточно. Если её не видно ни в одном дне, значит, ей пока не нашлось места.":
    "One goal a week is enough. If it shows up in none of your days, it hasn’t found its place yet.",
  "Какую цель Колвар поставит на следующую неделю?": "What goal will Kolvar set for next week?",
  "Один свободный вечер": "One free evening",
  "Хорошая цель: её легко заметить. Выберите для вечера день, и неделя сложится вокруг него.":
    "A good goal: it’s easy to notice. Pick a day for the evening and the week takes shape around it.",
  "Пока не знаю": "I don’t know yet",
  "Ничего страшного. Оставьте цель пустой и вернитесь к ней в обзоре недели.":
    "That’s fine. Leave the goal empty and come back to it in the weekly review.",
  "Найдите цель недели. Попробуйте записать результат следующей недели в обзоре.":
    "Find the weekly goal. Try writing next week’s outcome in the review.",
  "Ради чего будет этот год?": "What is this year for?",
  "Колвар хочет, чтобы у семьи появилась своя традиция. Один пирог её не создаст, а целый год — вполне.":
    "Kolvar wants his family to have a tradition of its own. One pie won’t make one, but a whole year can.",
  "На странице «Год» нажмите на пейзаж и запишите направление года. Ниже собраны цели года и его сезоны.":
    "On the Year page click the landscape and write a direction for the year. The year’s goals and seasons are below.",
  "Направление года — не план. Оно помогает выбрать цели сезона, когда хочется всего сразу.":
    "A direction for the year isn’t a plan. It helps you pick the season’s goals when you want everything at once.",
  "Что Колвар запишет как направление года?": "What will Kolvar write as the year’s direction?",
  "Общая традиция": "A family tradition",
  "Например, «готовить вместе по выходным». Из такого направления легко вырастают цели сезонов.":
    "For example, “cook together on weekends”. Season goals grow easily from a direction like that.",
  "Собрать рецепты": "Collect recipes",
  "Это скорее цель: её можно посчитать. Добавьте её к году, а направлением оставьте то, ради чего нужны рецепты.":
    "That’s more of a goal: you can count it. Add it to the year and keep what the recipes are for as the direction.",
  "Нажмите на пейзаж и запишите, чему хотите уделить год.": "Click the landscape and write a direction for the year.",
  "Что успеть за шесть недель?": "What can you do in six weeks?",
  "На этот сезон Колвар задумал четыре семейных ужина. Один уже был, в прошлое воскресенье.":
    "This season Kolvar has planned four family dinners. One has already happened, last Sunday.",
  "Сезон — это шесть недель работы и неделя паузы. На странице «Сезон» задайте цели с числом: сколько нужно и сколько уже есть.":
    "A season is six weeks of work and a rest week. On the Season page set goals with a number: how many you need and how many you have.",
  "Целей в сезоне не больше трёх. Неделя паузы нужна, чтобы отдохнуть и выбрать следующие.":
    "A season holds up to three goals. The rest week is for resting and choosing the next ones.",
  "Прошла неделя сезона. Что с целью?": "A week of the season has passed. What about the goal?",
  "Первый готов": "One is done",
  "Откройте цель и прибавьте единицу к «Сейчас». Полоска покажет, сколько ещё впереди.":
    "Open the goal and add one to Current. The bar shows how much is still ahead.",
  "Планы изменились": "Plans changed",
  "Измените цель или уберите её в архив. Цель — ориентир, а не обещание любой ценой.":
    "Change the goal or archive it. A goal is a guide, not a promise at any cost.",
  "Откройте «Четыре семейных ужина». Измените «Сейчас» на 2 и сохраните.":
    "Open “Four family dinners”. Set current to 2 and save.",
  "Цели и проекты": "Goals & projects",
  "Как довести большое дело до конца?": "How do you see a big thing through?",
  "«Семейная кухня» — проект Колвара. В нём цель на сезон, меню на завтра и яблоки на сегодня.":
    "Family kitchen is Kolvar’s project. It holds the season’s goal, tomorrow’s menu and today’s apples.",
  "На странице «Проекты» создайте проект и свяжите его с целью. Дела проекта можно ставить на любой день.":
    "On the Projects page create a project and link it to a goal. A project’s tasks can go on any day.",
  "Активных проектов не больше пяти. У каждого должно быть следующее дело, иначе проект стоит.":
    "You can have up to five active projects. Each needs a next task, or it stalls.",
  "Колвар записывает «Купить яблоки». Куда отнести это дело?":
    "Kolvar writes down “Buy apples”. Where does that task belong?",
  "В проекте": "In a project",
  "Яблоки нужны для семейного ужина, так что свяжите дело с «Семейной кухней». Так видно, как проект движется.":
    "The apples are for a family dinner, so link the task to Family kitchen. That way you can see the project moving.",
  "Просто на сегодня": "Just for today",
  "Тоже можно. Не каждому делу нужен проект: если это просто покупка, оставьте её на сегодня.":
    "That’s fine too. Not every task needs a project: if it’s just shopping, keep it on today.",
  "Откройте «Семейная кухня». Найдите цель и дело про яблоки.":
    "Open Family kitchen. Find the goal and the task about apples.",
  "Заметки и поиск": "Notes & search",
  "Где хранить то, что не является делом?": "Where do things that aren’t tasks go?",
  "Бабушка рассказала Колвару свой рецепт яблочного пирога. Его не нужно делать — его нужно не потерять.":
    "Grandma told Kolvar her apple pie recipe. It isn’t something to do; it’s something not to lose.",
  "Создайте заметку на странице «Заметки». ⌘K ищет по всем записям: делам, дням и заметкам.":
    "Create a note on the Notes page. ⌘K searches every entry: tasks, days and notes.",
  "Заметки — обычные файлы Markdown в папке дневника. Их можно открыть и в другом редакторе.":
    "Notes are ordinary Markdown files in your journal folder. Another editor can open them too.",
  "Колвар узнал рецепт. Что с ним сделать?": "Kolvar has a new recipe. What does he do with it?",
  "Сохранить рецепт": "Keep the recipe",
  "Запишите его в заметку. Через месяц ⌘K найдёт её по слову «пирог».":
    "Put it in a note. A month from now ⌘K will find it by the word “pie”.",
  "Напомнить о покупке": "Remember to shop",
  "Тогда это дело: «Купить корицу». Запишите его через ⌘N, а рецепт оставьте в заметке.":
    "Then it’s a task: “Buy cinnamon”. Add it with ⌘N and keep the recipe in a note.",
  "Откройте рецепт. Затем найдите его через ⌘K по слову «пирог».":
    "Open the recipe. Then press ⌘K and search for “pie”.",
  "Что стоит заметить, оглядываясь назад?": "What is worth noticing when you look back?",
  "В пятницу Колвар открывает обзор недели. Пирог удался, меню — нет, а свободный вечер выдался только один.":
    "On Friday Kolvar opens the weekly review. The pie worked out, the menu didn’t, and there was only one free evening.",
  "На странице «Ревью» собраны обзоры недели, сезона и года. Обзор недели — это пять коротких вопросов.":
    "The Review page gathers the reviews of the week, the season and the year. The weekly review is five short questions.",
  "Отвечайте коротко. Одна честная строка полезнее длинного отчёта.":
    "Keep your answers short. One honest line is worth more than a long report.",
  "Что Колвар возьмёт из обзора в следующую неделю?": "What will Kolvar take from the review into next week?",
  "Запомнить вечер": "Remember tonight",
  "Запишите, что сработало: вечер с пирогом. То, что удалось, стоит повторить.":
    "Write down what worked: the pie evening. What went well is worth doing again.",
  "Упростить неделю": "Simplify the week",
  "Уберите одно дело, которое тянется уже вторую неделю. Освободившееся время отдайте семье.":
    "Drop one task that has dragged on for two weeks. Give the time it frees to your family.",
  "Выберите обзор недели. Посмотрите, какие вопросы помогают подвести итоги.":
    "Open the weekly review and explore the prompts.",
  "Как вернуться после перерыва?": "How do you come back after a break?",
  "Колвар неделю болел. Во «Входящих» накопились записи, а в списке остались дела, о которых он уже не помнит.":
    "Kolvar was ill for a week. His Inbox filled up, and his list has tasks he no longer remembers.",
  "Откройте «Перезапуск». За десять минут вы проверите обещания, отпустите старые записи и выберете одно дело на сегодня.":
    "Open Restart. In ten minutes you check your promises, let old items go and choose one task for today.",
  "Пропущенные дни не нужно заполнять задним числом. Начните с сегодняшнего.":
    "There’s no need to fill in the days you missed. Start with today.",
  "С чего Колвару начать после перерыва?": "Where should Kolvar begin after the break?",
  "Начать с обещания": "Start with a promise",
  "Меню, обещанное семье, важнее старых записей. Сделайте его первым делом дня.":
    "The menu he promised his family matters more than old items. Make it the day’s first task.",
  "Выбрать один шаг": "Choose one step",
  "Выберите одно маленькое дело и сделайте его сегодня. Остальное подождёт до завтра.":
    "Choose one small task and do it today. The rest can wait until tomorrow.",
  "Проверьте договорённости и выберите один шаг на сегодня.": "Check your agreements and choose a step for today.",
  "Архив и история": "Archive & history",
  "Куда деваются ненужные записи?": "Where do the entries you no longer need go?",
  "Летний пикник отменился, и Колвар убрал заметку о нём. Но список гостей может пригодиться осенью.":
    "The summer picnic was called off, so Kolvar put its note away. But the guest list may come in handy in autumn.",
  "В редакторе записи нажмите «В архив». На странице «Архив» запись можно вернуть. «История» в редакторе показывает прежние версии текста.":
    "In an entry’s editor choose Archive. The Archive page brings entries back. History in the editor shows earlier versions of the text.",
  "Lumeth Day ничего не удаляет насовсем: каждая прежняя версия хранится в папке дневника.":
    "Lumeth Day never deletes anything for good: every earlier version is kept in your journal folder.",
  "Заметка о пикнике пропала. Что случилось?": "The picnic note is gone. What happened?",
  "Убрал из списка": "I cleared it away",
  "Значит, она в архиве. Откройте «Архив» и нажмите «Вернуть»: заметка снова появится в заметках.":
    "Then it’s in the archive. Open Archive and choose Restore: the note is back in your notes.",
  "Заменил текст": "I changed the text",
  "Откройте заметку и нажмите «История». Выберите прежнюю версию и восстановите её.":
    "Open the note and choose History. Pick an earlier version and restore it.",
  "Верните «Летний пикник» и найдите его в заметках.": "Restore “Summer picnic” and find it in Notes.",
  "Файлы и копии": "Files & backups",
  "Где на самом деле лежат записи?": "Where do your entries actually live?",
  "Колвар хочет, чтобы записи о семье сохранились, даже если ноутбук сломается.":
    "Kolvar wants his family entries to survive even if his laptop breaks.",
  "Дневник — обычная папка с файлами Markdown. Страница «Моя папка» показывает, где она лежит, и открывает её через Finder.":
    "Your journal is an ordinary folder of Markdown files. The My folder page shows where it is and opens it in Finder.",
  "Копируйте папку целиком: на диск, на флешку или в облако. Другие программы тоже могут её читать.":
    "Copy the whole folder to a drive, a USB stick or the cloud. Other programs can read it too.",
  "Как Колвару не потерять записи?": "How does Kolvar keep his entries safe?",
  "Копия всей папки": "Copy the folder",
  "Копируйте папку дневника раз в неделю. В ней всё: дни, дела, заметки и вложения.":
    "Copy your journal folder once a week. It holds everything: days, tasks, notes and attachments.",
  "История изменений": "Edit history",
  "История спасает от случайной правки, но не от сломанного диска. Для этого нужна копия папки.":
    "History saves you from an accidental edit, not from a broken disk. For that you need a copy of the folder.",
  "В своём дневнике откройте папку через Finder и найдите файл дня.":
    "In your journal, open the folder in Finder and find a daily entry.",
  "Под себя": "Make it yours",
  "Каким должен быть дневник, чтобы к нему хотелось возвращаться?":
    "What would make you want to come back to your journal?",
  "Колвару нравится крупный текст и тёмная тема по вечерам. Разделы, которые пока не нужны, он скрыл.":
    "Kolvar likes large text and a dark theme in the evening. He has hidden the sections he doesn’t need yet.",
  "В «Настройках» выберите язык, тему, размер текста и ширину боковой панели. Там же можно выключить подсказки.":
    "In Settings choose the language, theme, text size and sidebar width. You can turn the hints off there too.",
  "⌘+ и ⌘- меняют размер текста в любом месте программы.": "⌘+ and ⌘- change the text size anywhere in the program.",
  "С чего начать свой дневник?": "How will you start your own journal?",
  "Одно дело утром": "One morning task",
  "Каждое утро выбирайте одно главное дело. Этого хватит, чтобы у дня было направление.":
    "Each morning choose one priority. That’s enough to give the day a direction.",
  "Одну строку вечером": "One evening line",
  "Каждый вечер пишите одну строку о дне. Через неделю в обзоре будет что перечитать.":
    "Each evening write one line about the day. In a week your review will have something to read.",
  "Выберите удобный размер текста и вид боковой панели.": "Choose a comfortable text size and sidebar layout.",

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
  "Загрузка обновления": "Update download",
  "Обновления приходят через менеджер пакетов.": "Updates come through your package manager.",
  "В этой сборке обновления отключены.": "Updates are turned off in this build.",
  "{percent} % · {received} из {total} МБ": "{percent}% · {received} of {total} MB",
  "{received} МБ": "{received} MB",
  "Загрузка обновления прервана: слишком медленно": "Update download stopped: too slow",

  // Welcome screen.
  "На что вам хочется\nоставить время сегодня?": "What would you like\nto make time for today?",
  "Начните с одного желания. Lumeth Day поможет выбрать до\u00a0трёх\u00a0дел и вовремя остановиться.":
    "Start with one intention. Choose up to three priorities and know when to stop.",
  "С чего начнём?": "Where would you like to start?",
  "Дневник хранится в выбранной вами папке на Mac. В обучении можно попробовать день Колвара или выбрать интересующую тему. Учебные записи не сохраняются.":
    "Choose a folder on your Mac for your journal. In the tour, try a day with Kolvar or pick a topic. Practice entries are never saved.",
  "Записи хранятся локально. Аккаунт не нужен.": "Your files stay on this computer. No account needed.",

  // The keyboard shortcuts sheet.
  Клавиши: "Keyboard shortcuts",
  или: "or",
  "В любом месте": "Anywhere",
  "В открытом дневнике": "With a journal open",
  "В строке дела": "On a task row",
  "Показать эти клавиши": "Show these shortcuts",
  "Открыть настройки": "Open settings",
  "Открыть папку дневника": "Open a journal folder",
  "Крупнее текст": "Larger text",
  "Мельче текст": "Smaller text",
  "Обычный размер текста": "Normal text size",
  "Закрыть окно поверх страницы или свернуть фокус": "Close what is open over the page, or minimize focus",
  "Закрыть Lumeth Day": "Quit Lumeth Day",
  "В поиске: открыть первый результат": "In search: open the first result",
  "Перечитать папку": "Read the folder again",
  "Перейти к «Сегодня»": "Go to Today",
  "Перейти во «Входящие»": "Go to Inbox",
  "Перейти к неделе": "Go to the week",
  "Отметить дело сделанным или снова открыть": "Mark the task done, or open it again",
  "Сделать главным или снять отметку": "Make it a priority, or not",
  "Открыть меню дела": "Open the task’s menu",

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
