// The program started with a journal open, as a person opens one on the welcome screen: the
// chooser's answer queued, the button pressed, the workspace waited for.
import path from "node:path";
import { launch, makeHome, queueChoices } from "./app.mjs";
import { byText, controls } from "./controls.mjs";
import { prepareJournal } from "./journal.mjs";

const workspace = (app) => app.session.waitFor("the workspace", "return !!document.querySelector('.workspace')");

/** Makes a new journal in the home's journals folder through "Создать дневник…"; gives its folder. */
export async function createJournal(app) {
  queueChoices(app.home, app.home.journals);
  await controls(() => app.session).click(byText("Создать дневник…"));
  await workspace(app);
  return path.join(app.home.journals, "Lumeth Day");
}

/** Opens the journal folder through "Открыть свой дневник…". */
export async function openJournal(app, root) {
  queueChoices(app.home, root);
  await controls(() => app.session).click(byText("Открыть свой дневник…"));
  await workspace(app);
}

// A program that started but did not reach its journal is quit here: the suite never saw it.
async function started(home, options, into) {
  const app = await launch(home, options);
  try {
    return { app, home, root: await into(app) };
  } catch (error) {
    await app.quit();
    throw error;
  }
}

/** A new home, the program started in it (launch's options) on the welcome screen: {app, home}. */
export async function startInNewHome(name, options) {
  const home = makeHome(name);
  return { app: await launch(home, options), home };
}

/** A new home, the program started in it (launch's options) with a new journal: {app, home, root}. */
export function startWithNewJournal(name, options) {
  return started(makeHome(name), options, createJournal);
}

/**
 * A new home whose journal folder (`folder` in its journals) holds the files ({relative path:
 * text}), the program started in it (launch's other options) with that journal open: {app, home, root}.
 */
export function startWithJournal(name, files, { folder = "journal", ...options } = {}) {
  const home = makeHome(name);
  const root = path.join(home.journals, folder);
  prepareJournal(root, files);
  return started(home, options, async (app) => {
    await openJournal(app, root);
    return root;
  });
}
