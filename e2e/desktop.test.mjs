// Import, attachments, revealing folders and opening links through the real desktop path:
// the portal's file chooser and xdg-open.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { queueChoices, portalRequests } from "./lib/app.mjs";
import { startInNewHome } from "./lib/start.mjs";

let app;
let home;

before(async () => {
  ({ app, home } = await startInNewHome("desktop"));
});

after(() => app?.quit());

const opened = () => (fs.existsSync(home.openedLog) ? fs.readFileSync(home.openedLog, "utf8").trim().split("\n") : []);

test("a Markdown file is imported without a journal, with the Markdown filter", async () => {
  const s = app.session;
  const source = path.join(home.dir, "Идеи.md");
  fs.writeFileSync(source, "# Идеи\nпервая");
  queueChoices(home, source);
  assert.deepEqual(await s.invoke("pick", { token: "", note: true }), { ok: ["Идеи.md", "# Идеи\nпервая"] });
  const request = portalRequests(home).at(-1);
  assert.equal(request.title, "");
  assert.deepEqual(request.options.filters, [
    [
      "Markdown",
      [
        [0, "*.md"],
        [0, "*.txt"],
      ],
    ],
  ]);
  queueChoices(home, null);
  assert.deepEqual(await s.invoke("pick", { token: "", note: true }), { ok: null });
});

test("attachments are copied under a random prefix and the folders open in the file manager", async () => {
  const s = app.session;
  const source = path.join(home.dir, "a:b?.png");
  fs.writeFileSync(source, "picture bytes");
  queueChoices(home, source);
  assert.deepEqual(await s.invoke("pick", { token: "none", note: false }), { err: "closed" });

  queueChoices(home, path.join(home.journals));
  const { token, path: root } = (await s.invoke("choose", { mode: "new" })).ok;
  assert.deepEqual(await s.invoke("show", { token, attachments: true }), { err: "path" });

  queueChoices(home, source, source);
  const first = (await s.invoke("pick", { token, note: false })).ok;
  const second = (await s.invoke("pick", { token, note: false })).ok;
  assert.equal(portalRequests(home).at(-1).options.filters, undefined);
  for (const [name, stored] of [first, second]) {
    assert.equal(name, "a:b?.png");
    assert.match(stored, /^[0-9a-f]{10}-a_b_\.png$/);
    assert.equal(fs.readFileSync(path.join(root, "Вложения", stored), "utf8"), "picture bytes");
  }
  assert.notEqual(first[1], second[1]);

  assert.deepEqual(await s.invoke("show", { token, attachments: false }), { ok: null });
  assert.deepEqual(await s.invoke("show", { token, attachments: true }), { ok: null });
  assert.deepEqual(opened().slice(-2), [root, path.join(root, "Вложения")]);
});

test("the five links open in the browser and a sixth is refused", async () => {
  const s = app.session;
  const before = opened().length;
  for (let index = 0; index <= 4; index++) assert.deepEqual(await s.invoke("link", { index }), { ok: null });
  const links = opened().slice(before);
  assert.equal(links.length, 5);
  assert.equal(new Set(links).size, 5);
  for (const link of links) assert.match(link, /^https:\/\//);
  assert.deepEqual(await s.invoke("link", { index: 5 }), { err: "link" });
});
