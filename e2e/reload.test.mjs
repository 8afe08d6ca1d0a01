// Ctrl+R reads every file of the journal again. A focus or a change the watcher heard looks only
// at what the watcher heard; a write the kernel tells inotify nothing of still shows when asked for.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { spawn } from "node:child_process";
import { setTimeout as pause } from "node:timers/promises";
import { launch, makeHome } from "./lib/app.mjs";
import { controls } from "./lib/controls.mjs";
import { entryText, prepareJournal, read, uid, until } from "./lib/journal.mjs";
import { chord, CTRL } from "./lib/keys.mjs";
import { openJournal } from "./lib/start.mjs";

let app;
let root;
const s = () => app.session;
const { showPage, mainText } = controls(s);

before(async () => {
  const home = makeHome("reload");
  root = path.join(home.journals, "journal");
  prepareJournal(root, {
    "Заметки/Обычная.md": entryText({ title: "Обычная", uid: uid() }, "текст"),
    "Заметки/Другая.md": entryText({ title: "Другая", uid: uid() }, "текст"),
  });
  app = await launch(home);
  await openJournal(app, root);
});

after(() => app?.quit());

test("a write through a shared memory map, which no watcher hears while the writer holds the file, shows after Ctrl+R", async () => {
  await showPage("Заметки");
  // The host takes the watcher's word only for files it read well after their last change (a
  // second and more), from the listing after the opening's on: one such reload, let finish.
  await pause(2500);
  await s().keys(chord(CTRL, "r"));
  await pause(1000);
  const file = path.join(root, "Заметки/Обычная.md");
  // The same bytes' length in place: the kernel tells inotify nothing of writes to a mapping,
  // and the writer's close, which it does tell, is still to come.
  const script =
    "import mmap, sys, time\n" +
    "with open(sys.argv[1], 'r+b') as f:\n" +
    "    m = mmap.mmap(f.fileno(), 0)\n" +
    "    at = m.find('Обычная'.encode())\n" +
    "    m[at:at + 14] = 'ОБЫЧНАЯ'.encode()\n" +
    "    m.flush()\n" +
    "    time.sleep(60)\n";
  const writer = spawn("/usr/bin/python3", ["-c", script, file]);
  try {
    await until("the write through the mapping", () => read(file).includes("ОБЫЧНАЯ"));
    await s().keys(chord(CTRL, "r"));
    await s().waitFor(
      "the title written through the mapping",
      "return document.querySelector('main').innerText.includes(arguments[0])",
      20000,
      "ОБЫЧНАЯ",
    );
    assert.ok((await mainText()).includes("Другая"), "the other note is still listed");
  } finally {
    writer.kill();
  }
});
