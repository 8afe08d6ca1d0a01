// The real window, its bridge and the journal session, driven through WebKitWebDriver.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { queueChoices, portalRequests } from "./lib/app.mjs";
import { startInNewHome } from "./lib/start.mjs";

let app;
let home;

before(async () => {
  ({ app, home } = await startInNewHome("host"));
});

after(() => app?.quit());

test("the window shows the page at 1220 × 810 and refuses to shrink below 760 × 570", async () => {
  const s = app.session;
  assert.equal(await s.execute("return document.title"), "Lumeth Day");
  assert.deepEqual(await s.execute("return [window.innerWidth, window.innerHeight]"), [1220, 810]);
  assert.equal(await s.execute("return window.desktopHost"), true);
  await s.call("POST", "/window/rect", { width: 500, height: 400 });
  const [w, h] = await s.execute("return [window.innerWidth, window.innerHeight]");
  assert.ok(w >= 760 && h >= 570, `shrunk to ${w} × ${h}`);
  await s.call("POST", "/window/rect", { width: 1220, height: 810 });
  await s.screenshot("host-window");
});

test("unknown names and bad arguments get the bridge's own errors", async () => {
  const s = app.session;
  assert.deepEqual(await s.invoke("save", {}), { err: "command save not found" });
  const missing = await s.invoke("load", {});
  assert.match(missing.err, /^invalid args `token` for command `load`/);
  const wrongType = await s.invoke("link", { index: "0" });
  assert.match(wrongType.err, /^invalid args `index` for command `link`/);
  assert.deepEqual(await s.invoke("load", { token: "x" }), { err: "closed" });
});

test("results cross the bridge as their JSON text", async () => {
  const raw = await app.session.executeAsync(
    `const done = arguments[arguments.length - 1];
     window.webkit.messageHandlers.ipc.postMessage({cmd: "choose", args: {mode: "close"}}).then(done, (e) => done(String(e)));`,
  );
  assert.equal(raw, "null");
});

test("the bridge answers the app's top-level document, never a frame that page script made", async () => {
  // Each message races a deadline: no answer is either none at all or WebKit's empty settling.
  const outcome = await app.session.executeAsync(
    `const done = arguments[arguments.length - 1];
     const frame = document.createElement("iframe");
     document.body.append(frame);
     const ask = (handler, message) =>
       Promise.race([
         handler.postMessage(message).then(
           (value) => (value === undefined ? "no answer" : "answered " + value),
           (error) => "refused: " + String(error?.message ?? error),
         ),
         new Promise((resolve) => setTimeout(() => resolve("no answer"), 3000)),
       ]);
     const close = { cmd: "choose", args: { mode: "close" } };
     Promise.all([
       ask(frame.contentWindow.webkit.messageHandlers.ipc, close),
       ask(frame.contentWindow.webkit.messageHandlers.ipc, { ...close, key: "00000000-0000-4000-8000-000000000000" }),
       ask(window.webkit.messageHandlers.ipc, close),
     ]).then((answers) => {
       frame.remove();
       done(answers);
     });`,
  );
  assert.deepEqual(outcome, ["no answer", "no answer", "answered null"]);
});

test("the page can reach no network address", async () => {
  let hits = 0;
  const server = http.createServer((req, res) => {
    hits++;
    res.end("reached");
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const url = `http://127.0.0.1:${server.address().port}/`;
  const outcome = await app.session.executeAsync(
    `const done = arguments[arguments.length - 1];
     fetch(arguments[0]).then((r) => r.text()).then((t) => done("fetched " + t), (e) => done("blocked"));`,
    url,
  );
  server.close();
  assert.equal(outcome, "blocked");
  assert.equal(hits, 0);
});

test("a journal made through the portal loads, refreshes and resumes after a restart", async () => {
  let s = app.session;
  queueChoices(home, null);
  assert.deepEqual(await s.invoke("choose", { mode: "new" }), { ok: null });

  queueChoices(home, home.journals);
  const opened = (await s.invoke("choose", { mode: "new" })).ok;
  const root = path.join(home.journals, "Lumeth Day");
  assert.equal(opened.path, root);
  assert.deepEqual(opened.files, []);
  assert.match(opened.token, /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  const folderRequest = portalRequests(home).at(-1);
  assert.equal(folderRequest.title, "");
  assert.equal(folderRequest.options.directory, true);
  assert.equal(folderRequest.options.filters, undefined);
  assert.equal(folderRequest.options.current_folder, undefined);

  const text = '---\nlumethday: 1\nuid: "0F8D5C3A-1B2C-4D5E-8F90-A1B2C3D4E5F6"\n---\nУтро';
  fs.mkdirSync(path.join(root, "Дни"));
  fs.writeFileSync(path.join(root, "Дни/2026-12-18.md"), text);
  const loaded = (await s.invoke("load", { token: opened.token, paths: [] })).ok;
  assert.deepEqual(
    loaded.map((f) => [f.path, f.text]),
    [["Дни/2026-12-18.md", text]],
  );
  assert.match(loaded[0].hash, /^[0-9a-f]{64}$/);
  // Another token of the same form: one in sixteen tokens already begins with "0".
  const other = (opened.token[0] === "0" ? "1" : "0") + opened.token.slice(1);
  assert.deepEqual(await s.invoke("load", { token: other, paths: [] }), { err: "changed" });
  const asked = (await s.invoke("changed", { token: opened.token, paths: ["Дни/2026-12-18.md", "Дни/gone.md"] })).ok;
  assert.deepEqual(
    asked.map((f) => f.path),
    ["Дни/2026-12-18.md"],
  );
  assert.deepEqual(await s.invoke("changed", { token: opened.token, paths: ["Вложения/x.png"] }), { err: "path" });

  await s.execute("localStorage.setItem('kept', 'through a restart')");
  s = await app.restart();
  assert.equal(await s.execute("return localStorage.getItem('kept')"), "through a restart");
  const resumed = (await s.invoke("choose", { mode: "resume" })).ok;
  assert.equal(resumed.path, root);
  assert.notEqual(resumed.token, opened.token);
  assert.equal(resumed.files.length, 1);
  assert.deepEqual(await s.invoke("load", { token: opened.token, paths: [] }), { err: "changed" });
  assert.deepEqual(await s.invoke("choose", { mode: "close" }), { ok: null });
  assert.deepEqual(await s.invoke("load", { token: resumed.token, paths: [] }), { err: "closed" });
});

test("a listing of many megabytes arrives whole", async () => {
  const s = app.session;
  const root = path.join(home.journals, "large");
  fs.mkdirSync(path.join(root, "Заметки"), { recursive: true });
  // Letters of one to four bytes, line ends of both kinds, quotes and control characters: the
  // texts of such a listing are cut from its bytes by their sizes.
  const body = 'Длинная заметка с кириллицей, "кавычками", \\ и\tтабуляцией, café € 😀\r\n\u001e\u0001 '.repeat(2000);
  const texts = new Map();
  for (let i = 0; i < 60; i++) {
    const uid = `0F8D5C3A-1B2C-4D5E-8F90-${String(i).padStart(12, "0")}`;
    const text = `---\nlumethday: 1\nuid: "${uid}"\n---\n${i} ${body}`;
    texts.set(`Заметки/${i}.md`, text);
    fs.writeFileSync(path.join(root, "Заметки", `${i}.md`), text);
  }
  queueChoices(home, root);
  const opened = (await s.invoke("choose", { mode: "open" })).ok;
  assert.deepEqual(opened.files.map((f) => f.path).sort(), [...texts.keys()].sort());
  for (const file of opened.files) assert.equal(file.text, texts.get(file.path));
  const size = opened.files.reduce((sum, f) => sum + Buffer.byteLength(f.text), 0);
  assert.ok(size > 8 << 20, `only ${size} bytes`);
  // Such an answer is fetched by the bridge from an address only its reply names; any other
  // address of that scheme gives nothing.
  const guessed = await s.executeAsync(
    `const done = arguments[arguments.length - 1];
     fetch("ipc://answer/" + crypto.randomUUID()).then((r) => r.text()).then((t) => done("fetched " + t), () => done("refused"));`,
  );
  assert.equal(guessed, "refused");
  // Read afresh, and as a difference from that listing after one change.
  const byPath = (files) => Object.fromEntries(files.map((f) => [f.path, f.text]));
  const afresh = (await s.invoke("load", { token: opened.token, paths: [], since: 0 })).ok;
  assert.deepEqual(byPath(afresh.entries), Object.fromEntries(texts));
  fs.writeFileSync(path.join(root, "Заметки", "7.md"), texts.get("Заметки/7.md") + "!");
  const difference = (await s.invoke("load", { token: opened.token, paths: [], since: afresh.listing })).ok;
  texts.set("Заметки/7.md", texts.get("Заметки/7.md") + "!");
  // Files written within the last second are read afresh too, whatever their times say.
  const fresh = byPath(difference.entries.filter((entry) => !Array.isArray(entry)));
  assert.ok("Заметки/7.md" in fresh);
  for (const [file, text] of Object.entries(fresh)) assert.equal(text, texts.get(file), file);
  const runs = difference.entries.filter(Array.isArray).reduce((sum, [, count]) => sum + count, 0);
  assert.equal(runs + Object.keys(fresh).length, texts.size);
  assert.deepEqual(await s.invoke("choose", { mode: "close" }), { ok: null });
});
