// Ctrl+Q and Ctrl+W end the program as closing its window does: pressed on the display as a
// keyboard presses them, they reach the window before the page, also from a text field.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { controls } from "./lib/controls.mjs";
import { quitAndRemove } from "./lib/app.mjs";
import { until } from "./lib/journal.mjs";
import { createJournal, startInNewHome } from "./lib/start.mjs";
import { alive } from "./lib/processes.mjs";
import { hostProcess, pressOnDisplay } from "./lib/xkeys.mjs";

let app;
let home;
const s = () => app.session;
const { type } = controls(s);

before(async () => {
  ({ app, home } = await startInNewHome("closing"));
});

after(() => quitAndRemove(app, home));

test("Ctrl+Q on the welcome screen ends the program", async () => {
  await s().waitFor("the welcome screen", "return !!document.querySelector('.welcome h1')");
  const program = hostProcess(app);
  pressOnDisplay(app, "ctrl+q");
  await until("the program to end", () => !alive(program));
});

test("Ctrl+W ends the program with the focus in a text field of an open journal", async () => {
  await app.restart();
  await createJournal(app);
  const field = "//main//input[@id='intent']";
  await type(field, "Закрыть окно");
  assert.equal(await s().execute("return document.activeElement.id"), "intent");
  await s().screenshot("closing-before-ctrl-w");
  const program = hostProcess(app);
  pressOnDisplay(app, "ctrl+w");
  await until("the program to end", () => !alive(program));
});
