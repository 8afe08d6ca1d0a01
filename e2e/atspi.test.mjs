// The accessibility tree the real window hands to screen readers over AT-SPI: the names of the
// icon buttons, the landmarks, the current page, the task row's keys and a refused save
// reach it, in the interface's language.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { controls } from "./lib/controls.mjs";
import { repo } from "./lib/app.mjs";
import { dayFrom, fileOnDisk, read } from "./lib/journal.mjs";
import { CTRL, ESCAPE, chord } from "./lib/keys.mjs";
import { startWithNewJournal } from "./lib/start.mjs";

let app;
let root;
const s = () => app.session;
const { element, click, type, dialogClosed } = controls(s);

/**
 * The tree's nodes ({role, name, attributes, text}), read by the system's Python with Atspi;
 * empty while the accessibility bus, started on the first request, does not answer yet.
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
    .map((line) => JSON.parse(line));
}

const label = ({ role, name }) => `${role}: ${name}`;

/** Waits until the tree passes the test, and gives the tree. */
async function treeFinds(what, test) {
  let last = [];
  await s().waitFor(what, () => {
    last = tree();
    return test(last);
  });
  return last;
}

/** Waits until the tree holds every one of the nodes, given as "role: name". */
const treeHolds = (nodes) =>
  treeFinds(`the accessibility tree to hold ${nodes.join(", ")}`, (found) =>
    nodes.every((node) => found.map(label).includes(node)),
  );

before(async () => {
  // The bridge to the accessibility bus is on here, as on a desktop with a screen reader.
  ({ app, root } = await startWithNewJournal("atspi", { env: { NO_AT_BRIDGE: "0" } }));
});

after(() => app?.quit());

test("the icon buttons, landmarks and headings reach AT-SPI in both languages", async () => {
  const ru = (
    await treeHolds([
      "push button: Быстрая запись",
      "push button: Поиск",
      "push button: Ещё",
      "push button: Настройки",
      "push button: Скрыть панель",
      "separator: Ширина панели",
      "landmark: Неделя",
    ])
  ).map(label);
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
  const en = (
    await treeHolds([
      "push button: Quick note",
      "push button: Search",
      "push button: More",
      "push button: Settings",
      "push button: Hide sidebar",
    ])
  ).map(label);
  assert.ok(!en.includes("push button: Быстрая запись"), "no Russian name is left behind");
});

test("the current page, the task row's keys and a refused save are announced over AT-SPI", async () => {
  /** The nodes that say they are the current page. */
  const current = (nodes) => nodes.filter((node) => node.attributes?.current === "page").map(label);
  const only = (expected) => (nodes) => JSON.stringify(current(nodes)) === JSON.stringify(expected);
  await treeFinds("Today alone as the current page", only(["push button: Today"]));
  await click("//aside//nav/button[2]");
  await treeFinds("Inbox alone as the current page", only(["push button: Inbox"]));
  await click("//aside//nav/button[1]");
  await treeFinds("Today as the current page again", only(["push button: Today"]));

  await type("//main//input[@id='intent']", "A quiet day");
  await type("(//main//div[contains(@class,'form')]//input)[2]", "Send the mockup");
  await click("//main//div[contains(@class,'form')]//button[@type='submit']");
  const day = `Дни/${dayFrom(0)}.md`;
  await fileOnDisk(root, day, (text) => text.endsWith("---\nA quiet day"));
  const keys = (nodes) =>
    Object.fromEntries(
      nodes.filter((node) => node.attributes?.keyshortcuts).map((node) => [node.name, node.attributes.keyshortcuts]),
    );
  await treeFinds("the row's keys", (nodes) => {
    const found = keys(nodes);
    return found["Complete task"] === "D" && found.Priorities === "S" && found.More === "M";
  });

  // A save the host refuses because the file changed on disk since the editor read it: the box
  // that asks which text to keep is announced at once.
  await click("//main//button[contains(@class,'hero')]");
  await element("//dialog[@open]//textarea");
  fs.writeFileSync(path.join(root, day), read(path.join(root, day)).replace("A quiet day", "Changed elsewhere"));
  await type("//dialog//textarea", "My own words");
  await click("//dialog//button[@type='submit']");
  const message = "Changed elsewhere";
  const nodes = await treeFinds("the conflict as an assertive alert", (found) =>
    found.some((node) => node.role === "notification" && node.text === message),
  );
  assert.deepEqual(
    nodes.filter((node) => node.role === "notification" && node.text === message).map((node) => node.attributes),
    [{ live: "assertive" }],
    "the conflict is one assertive live region",
  );
  // Escape leaves the box for the editor, and then the editor.
  await s().keys(chord(ESCAPE));
  await element("//dialog[@open]//div[@class='sheet' and not(@hidden)]//textarea");
  await s().keys(chord(ESCAPE));
  await dialogClosed();
  assert.match(read(path.join(root, day)), /Changed elsewhere$/, "the outside change is kept");
});
