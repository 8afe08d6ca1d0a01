// The accessibility tree the real window hands to screen readers over AT-SPI: the names of the
// icon buttons, the landmarks and the current page reach it, in the interface's language.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import path from "node:path";
import { byText, controls } from "./lib/controls.mjs";
import { launch, makeHome, queueChoices, repo } from "./lib/app.mjs";
import { CTRL, ESCAPE, chord } from "./lib/keys.mjs";

let app;
let home;
const s = () => app.session;
const { element, click, dialogClosed } = controls(s);

/**
 * The tree's nodes as "role: name", read by the system's Python with Atspi; empty while the
 * accessibility bus, started on the first request, does not answer yet.
 */
function tree() {
  let out = "";
  try {
    out = execFileSync("/usr/bin/python3", [path.join(repo, "e2e/lib/atspi_tree.py")], {
      env: app.env,
      encoding: "utf8",
      timeout: 60000,
      stdio: ["ignore", "pipe", "ignore"],
    });
  } catch {
    return [];
  }
  return out
    .split("\n")
    .filter(Boolean)
    .map((line) => JSON.parse(line))
    .map(({ role, name }) => `${role}: ${name}`);
}

/** Waits until the tree holds every one of the nodes. */
async function treeHolds(nodes) {
  let last = [];
  await s().waitFor(`the accessibility tree to hold ${nodes.join(", ")}`, () => {
    last = tree();
    return nodes.every((node) => last.includes(node));
  });
  return last;
}

before(async () => {
  home = makeHome("atspi");
  // The bridge to the accessibility bus is on here, as on a desktop with a screen reader.
  app = await launch(home, { env: { NO_AT_BRIDGE: "0" } });
  queueChoices(home, home.journals);
  await click(byText("Создать дневник…"));
  await s().waitFor("the workspace", "return !!document.querySelector('.workspace')");
});

after(async () => {
  await app?.quit();
});

test("the icon buttons, landmarks and headings reach AT-SPI in both languages", async () => {
  const ru = await treeHolds([
    "push button: Быстрая запись",
    "push button: Поиск",
    "push button: Ещё",
    "push button: Настройки",
    "push button: Скрыть панель",
    "separator: Ширина панели",
    "landmark: Неделя",
  ]);
  for (const role of ["landmark", "heading", "entry"]) {
    assert.ok(
      ru.some((node) => node.startsWith(`${role}:`)),
      `the ${role} nodes are exposed: ${ru.join("; ")}`,
    );
  }

  await s().keys(chord(CTRL, ","));
  await element("//dialog[@open]//select");
  await click("//dialog//option[@value='en']");
  await s().keys(chord(ESCAPE));
  await dialogClosed();
  const en = await treeHolds([
    "push button: Quick note",
    "push button: Search",
    "push button: More",
    "push button: Settings",
    "push button: Hide sidebar",
  ]);
  assert.ok(!en.includes("push button: Быстрая запись"), "no Russian name is left behind");
});
