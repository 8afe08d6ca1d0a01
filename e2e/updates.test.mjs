// Updates in the real window against a local update server: the checks and their notices, the
// update sheet, a refused package, a service that does not answer, and an installation that
// replaces a copy of the program and restarts into it.
import { test, after, before } from "node:test";
import assert from "node:assert/strict";
import crypto from "node:crypto";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { artifacts, launch, makeHome } from "./lib/app.mjs";
import { byText, controls } from "./lib/controls.mjs";
import { CTRL, ESCAPE, F1, chord } from "./lib/keys.mjs";
import { until } from "./lib/journal.mjs";
import { createJournal } from "./lib/start.mjs";

const built = process.env.LUMETH_BINARY ?? path.resolve(import.meta.dirname, "../build/lumeth-day");
// The build's development key: packages here are signed as a release would be.
const devKey = JSON.parse(fs.readFileSync(path.join(path.dirname(built), "update-key/dev-key.json"), "utf8"));
const privateKey = crypto.createPrivateKey(devKey.pem);

const platform = `linux-${process.arch === "x64" ? "x86_64" : process.arch === "arm64" ? "aarch64" : "other"}`;

// As `minisign -S -m lumeth-day -t "version:<version> platform:<platform>"` signs.
function minisig(bytes, { prehashed = true, id = devKey.id, version = "2.0.0" } = {}) {
  const message = prehashed ? crypto.createHash("blake2b512").update(bytes).digest() : bytes;
  const signature = crypto.sign(null, message, privateKey);
  const comment = `version:${version} platform:${platform}`;
  const global = crypto.sign(null, Buffer.concat([signature, Buffer.from(comment)]), privateKey);
  const line = Buffer.concat([Buffer.from(prehashed ? "ED" : "Ed"), Buffer.from(id, "hex"), signature]);
  return `untrusted comment: signature from minisign secret key\n${line.toString("base64")}\ntrusted comment: ${comment}\n${global.toString("base64")}\n`;
}

// The update server: the manifest and the package as the test sets them, and a log of requests.
const served = { manifest: null, hang: false, redirect: "", package: Buffer.alloc(0), requests: [], drips: [] };
const dripLength = 1 << 20;
const dripStart = 1 << 18;
const answer = (request, response) => {
  served.requests.push(request.url);
  if (request.url === "/updates/desktop.json" && served.redirect) {
    response.writeHead(302, { location: served.redirect }).end();
  } else if (request.url === "/updates/desktop.json" || request.url === "/moved.json") {
    if (served.hang) return;
    response.writeHead(200, { "content-type": "application/json" });
    response.end(JSON.stringify(served.manifest));
  } else if (request.url === "/drip") {
    // A quarter of a megabyte at once, then one byte every two seconds.
    response.writeHead(200, { "content-length": dripLength });
    response.write(Buffer.alloc(dripStart, 1));
    const drip = { closed: false, timer: setInterval(() => response.write(Buffer.alloc(1, 1)), 2000) };
    served.drips.push(drip);
    response.on("close", () => {
      clearInterval(drip.timer);
      drip.closed = true;
    });
  } else if (request.url === "/package" && served.package.length) {
    response.writeHead(200, { "content-length": served.package.length });
    response.end(served.package);
  } else {
    response.writeHead(404).end();
  }
};
const server = http.createServer(answer);
// The same server on another loopback address, which the address rule does not name.
const elsewhere = http.createServer(answer);
let address = "";
before(async () => {
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  address = `http://127.0.0.1:${server.address().port}`;
  await new Promise((resolve) => elsewhere.listen(server.address().port, "127.0.0.2", resolve));
});

const running = [];
after(async () => {
  for (const app of running) await app.quit();
  for (const drip of served.drips) clearInterval(drip.timer);
  for (const each of [server, elsewhere]) {
    each.closeAllConnections();
    each.close();
  }
});

function offer(version, notes, signature, url = `${address}/package`) {
  served.hang = false;
  served.redirect = "";
  served.manifest = {
    version,
    notes,
    date: "2026-12-18T12:00:00Z",
    platforms: { [platform]: { url, signature } },
  };
}

// The program runs from a copy in a folder of its own, which an installation may replace.
async function start(name, prefs) {
  const home = makeHome(name);
  const program = path.join(home.dir, "app", "lumeth-day");
  fs.mkdirSync(path.dirname(program));
  fs.copyFileSync(built, program);
  fs.chmodSync(program, 0o755);
  served.requests = [];
  const app = await launch(home, { binary: program, env: { LUMETH_UPDATE_SERVER: address } });
  running.push(app);
  const s = () => app.session;
  if (prefs) {
    await s().execute("localStorage.setItem('prefs', arguments[0]); location.reload();", JSON.stringify(prefs));
    await s().waitFor("the page after reload", () =>
      s()
        .execute("return !!document.querySelector('.welcome h1')")
        .catch(() => false),
    );
  }
  await s().waitFor("the welcome screen", "return !!document.querySelector('.welcome h1')");
  return { app, s, program, ...controls(s) };
}

const notice = "return document.querySelector('.toast[role=status] span')?.textContent ?? null";
const manifestRequests = () => served.requests.filter((url) => url === "/updates/desktop.json").length;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function checkFromSettings(t, within = "") {
  await t.click(`${within}//button[@aria-label='Настройки']`);
  await t.click(byText("Проверить обновления…"));
}

/** Checks from the settings and waits for the sheet that offers version 2.0.0. */
async function updateOffered(t, within = "") {
  await checkFromSettings(t, within);
  await t
    .s()
    .waitFor(
      "the update sheet",
      "return document.querySelector('dialog[open]')?.innerText.includes('Lumeth Day 2.0.0') ?? false",
    );
}

test("checks, the sheet, a refused package and a silent service leave the program as it was", async () => {
  offer("1.9.0", "", "");
  const t = await start("updates-checks");
  const original = fs.readFileSync(t.program);
  // The start check finds nothing and says nothing.
  await until("the start check", () => manifestRequests() === 1);
  await sleep(500);
  assert.equal(await t.s().execute(notice), null);

  await checkFromSettings(t);
  assert.equal(await t.s().waitFor("the notice", notice), "Установлена последняя версия");
  assert.equal(await t.s().execute("return !!document.querySelector('dialog[open]')"), false);

  const notes = "Быстрее и надёжнее.\n<img src=x onerror=alert(1)>";
  const tampered = Buffer.concat([original, Buffer.from("tampered")]);
  offer("2.0.0", notes, minisig(original));
  served.package = tampered;
  await checkFromSettings(t);
  await t
    .s()
    .waitFor("the update sheet", "return document.querySelector('dialog[open] h2 + h2, dialog[open] .notes') !== null");
  const sheet = await t
    .s()
    .execute(
      "const d = document.querySelector('dialog[open]'); return {heading: d.querySelectorAll('h2')[1].textContent, notes: d.querySelector('.notes').textContent, images: d.querySelectorAll('img').length, lines: (() => { const r = document.createRange(); r.selectNodeContents(d.querySelector('.notes')); return new Set([...r.getClientRects()].map((b) => Math.round(b.top))).size; })()}",
    );
  await t.s().screenshot("updates-sheet");
  assert.equal(sheet.heading, "Lumeth Day 2.0.0");
  assert.equal(sheet.notes, notes);
  assert.equal(sheet.images, 0);
  assert.equal(sheet.lines, 2, "the notes keep their line break");

  await t.click(byText("Установить и перезапустить"));
  const error = "return document.querySelector('dialog[open] .error')?.textContent ?? null";
  assert.match(await t.s().waitFor("the error", error), /signature does not match/);
  await t.s().screenshot("updates-bad-signature");
  assert.deepEqual(fs.readFileSync(t.program), original);
  assert.deepEqual(fs.readdirSync(path.dirname(t.program)), ["lumeth-day"]);
  // A package the server no longer has: the button tries again and reports that.
  served.package = Buffer.alloc(0);
  await t.click(byText("Установить и перезапустить"));
  assert.match(
    await t
      .s()
      .waitFor(
        "the error",
        "const text = document.querySelector('dialog[open] .error')?.textContent ?? ''; return text.includes('404') && text",
      ),
    /answered 404/,
  );
  assert.deepEqual(fs.readFileSync(t.program), original);
  assert.deepEqual(fs.readdirSync(path.dirname(t.program)), ["lumeth-day"]);

  // A service that never answers: the manual check gives up after its time-out.
  await t.s().keys([
    { type: "keyDown", value: ESCAPE },
    { type: "keyUp", value: ESCAPE },
  ]);
  await t.dialogClosed();
  served.hang = true;
  const asked = Date.now();
  await checkFromSettings(t);
  const unavailable = `${notice.replace("return ", "return (")}) === "Сервис обновлений пока недоступен"`;
  await t.s().waitFor("the unavailable notice", unavailable, 30000);
  assert.ok(Date.now() - asked >= 11000, "the check waited for its time-out");
  assert.deepEqual(fs.readFileSync(t.program), original);
});

test("with automatic checks off nothing is asked at start, and the settings link still checks", async () => {
  offer("1.9.0", "", "");
  const t = await start("updates-off", { updates: false });
  const before = manifestRequests();
  await sleep(1500);
  assert.equal(manifestRequests(), before);
  await checkFromSettings(t);
  assert.equal(await t.s().waitFor("the notice", notice), "Установлена последняя версия");
  assert.equal(manifestRequests(), before + 1);
  // Only a handle a check gave out can be installed, and no other name reaches the updater.
  assert.deepEqual(await t.s().invoke("plugin:updater|download_and_install", { rid: 99, onEvent: "p" }), {
    err: "no such update: check for updates again",
  });
  assert.deepEqual(await t.s().invoke("plugin:updater|install", { url: `${address}/package` }), {
    err: "command plugin:updater|install not found",
  });
  assert.ok(!served.requests.includes("/package"));
});

test("a build with no update server never checks and says so in the settings", async () => {
  const home = makeHome("updates-none");
  const app = await launch(home);
  running.push(app);
  const s = () => app.session;
  await s().waitFor("the welcome screen", "return !!document.querySelector('.welcome h1')");
  const t = controls(s);
  await t.click("//button[@aria-label='Настройки']");
  const sheet = await s().waitFor(
    "the settings sheet",
    "const d = document.querySelector('dialog[open]'); return d?.innerText.includes('Настройки') && d.innerText",
  );
  await s().screenshot("updates-none-settings");
  assert.ok(sheet.includes("В этой сборке обновления отключены."), sheet);
  assert.ok(!sheet.includes("Проверить обновления…") && !sheet.includes("Проверять обновления автоматически"), sheet);
  assert.equal(await s().execute("return window.desktopUpdates"), "off");
  // The host itself refuses to look, whatever the page asks.
  assert.deepEqual(await s().invoke("plugin:updater|check", { timeout: 1000 }), {
    err: "updates are turned off in this build",
  });
});

test("in the sample journal the update server is not asked, and the settings link is off", async () => {
  offer("1.9.0", "", "");
  const t = await start("updates-sample");
  await t.s().waitFor("the check at start", () => manifestRequests() === 1);
  await t.s().keys(chord(F1));
  await t.s().waitFor("the tour", "return !!document.querySelector('dialog.course[open] .learn')");
  await t.click(byText("Попробуйте в примере"));
  await t.s().waitFor("the sample", "return !!document.querySelector('.workspace')");
  await t.click("//button[@aria-label='Настройки']");
  const link = `return document.evaluate(${JSON.stringify(byText("Проверить обновления…"))}, document, null, 9, null).singleNodeValue?.disabled`;
  assert.equal(await t.s().waitFor("the settings sheet", link), true);
  await sleep(1500);
  assert.equal(manifestRequests(), 1);
});

test("a redirect is followed only to an address the rule allows", async () => {
  offer("1.9.0", "", "");
  const t = await start("updates-redirect");
  await until("the start check", () => manifestRequests() === 1);
  served.redirect = `${address}/moved.json`;
  await checkFromSettings(t);
  assert.equal(await t.s().waitFor("the notice", notice), "Установлена последняя версия");
  assert.ok(served.requests.includes("/moved.json"));
  served.requests = [];
  served.redirect = address.replace("127.0.0.1", "127.0.0.2") + "/moved.json";
  await t.s().waitFor("the notice to go", `${notice.replace("return ", "return (")}) === null`, 10000);
  await checkFromSettings(t);
  assert.equal(await t.s().waitFor("the notice", notice), "Сервис обновлений пока недоступен");
  assert.deepEqual(served.requests, ["/updates/desktop.json"]);
});

test("a signed older build offered as a newer version is refused and the program stays as it was", async () => {
  offer("1.9.0", "", "");
  const t = await start("updates-replay");
  const original = fs.readFileSync(t.program);
  // An earlier release, signed honestly for its own version, replayed under a newer one.
  served.package = Buffer.concat([original, Buffer.from("\nrelease 1.8.0")]);
  offer("2.0.0", "", minisig(served.package, { version: "1.8.0" }));
  await updateOffered(t);
  await t.click(byText("Установить и перезапустить"));
  const error = "return document.querySelector('dialog[open] .error')?.textContent ?? null";
  assert.match(await t.s().waitFor("the error", error), /the signature is for version 1\.8\.0, not 2\.0\.0/);
  assert.ok(served.requests.includes("/package"), "the package was fetched and checked");
  assert.deepEqual(fs.readFileSync(t.program), original);
  assert.deepEqual(fs.readdirSync(path.dirname(t.program)), ["lumeth-day"]);
  assert.equal(execFileSync(t.program, ["--version"], { encoding: "utf8" }).split("\n")[0], "Lumeth Day 1.9.0");
});

test("a slow download shows its progress, stops on Cancel or on closing the sheet, and leaves nothing behind", async () => {
  offer("1.9.0", "", "");
  const t = await start("updates-drip");
  await createJournal(t.app);
  const original = fs.readFileSync(t.program);
  const folder = path.dirname(t.program);
  offer("2.0.0", "", minisig(original), `${address}/drip`);
  // The quarter megabyte received, and the first dripped byte reported with it.
  const progress =
    "const text = document.querySelector('dialog[open] p.progress')?.textContent ?? ''; return text.startsWith('25 %') && text";
  // Each way of stopping: the sheet's Cancel button, and Escape, which closes the sheet.
  for (const [way, stop] of [
    ["Cancel", () => t.click(byText("Отмена"))],
    ["Escape", () => t.s().keys(chord(ESCAPE))],
  ]) {
    await updateOffered(t, "//aside");
    await t.click(byText("Установить и перезапустить"));
    assert.equal(await t.s().waitFor(`the progress (${way})`, progress), "25 % · 0,3 из 1,0 МБ");
    const bar = await t
      .s()
      .execute("const p = document.querySelector('dialog[open] progress'); return [p.value, p.max]");
    assert.ok(bar[0] >= dripStart && bar[0] < dripLength && bar[1] === dripLength, `the bar: ${bar}`);
    assert.equal(fs.readdirSync(folder).length, 2, "the partial download sits beside the program");
    if (way === "Cancel") await t.s().screenshot("updates-download-progress");
    const drip = served.drips.at(-1);
    await stop();
    await until(`the server to see the download stop (${way})`, () => drip.closed);
    await until(`the partial file to go (${way})`, () => fs.readdirSync(folder).length === 1);
    assert.deepEqual(fs.readdirSync(folder), ["lumeth-day"]);
    if (way === "Cancel") {
      // The sheet stays with its button back and no error.
      await t
        .s()
        .waitFor(
          "the install button",
          `return !!document.evaluate(${JSON.stringify(byText("Установить и перезапустить"))}, document, null, 9, null).singleNodeValue`,
        );
      assert.equal(await t.s().execute("return document.querySelector('dialog[open] .error')"), null);
      await t.s().screenshot("updates-download-cancelled");
      await t.s().keys(chord(ESCAPE));
    }
    await t.dialogClosed();
  }
  assert.deepEqual(fs.readFileSync(t.program), original);
  // The window is free: the quick sheet opens.
  await t.s().keys(chord(CTRL, "n"));
  await t.s().waitFor("the quick sheet", "return document.activeElement?.placeholder === 'Что пришло в голову?'");
  await t.s().keys(chord(ESCAPE));
  await t.dialogClosed();
});

function runningFrom(program) {
  for (const pid of fs.readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
    try {
      if (fs.readlinkSync(`/proc/${pid}/exe`) === program) return pid;
    } catch {
      /* gone or not ours */
    }
  }
  return null;
}

test("an installation verifies the package, replaces the program and restarts into it", async () => {
  const release = Buffer.concat([fs.readFileSync(built), Buffer.from(`\nrelease ${crypto.randomUUID()}`)]);
  served.package = release;
  offer("1.9.0", "", "");
  const t = await start("updates-install");
  await createJournal(t.app);

  offer("2.0.0", "", minisig(release, { prehashed: false }));
  await updateOffered(t, "//aside");
  assert.equal(await t.s().execute("return document.querySelector('dialog[open] .notes')"), null);
  await t.s().screenshot("updates-sheet-no-notes");
  const pid = runningFrom(t.program);
  assert.ok(pid, "the copy runs");
  // The restarted program checks again at start; it is the same version, so nothing is newer.
  offer("1.9.0", "", "");
  await t.click(byText("Установить и перезапустить"));
  // The same process now runs the installed file.
  await until(
    "the restart",
    () => {
      try {
        return fs.readFileSync(`/proc/${pid}/exe`).equals(release);
      } catch {
        return false;
      }
    },
    30000,
  );
  assert.equal(fs.readlinkSync(`/proc/${pid}/exe`), t.program);
  assert.deepEqual(fs.readFileSync(t.program), release);
  assert.equal(fs.statSync(t.program).mode & 0o777, 0o755);
  assert.deepEqual(fs.readdirSync(path.dirname(t.program)), ["lumeth-day"]);
  // Its window comes back with the journal reopened; the driver's session ended with the old image.
  const display = ["-display", t.app.env.DISPLAY];
  const windows = () => {
    try {
      return execFileSync("xwininfo", [...display, "-root", "-tree"], { env: t.app.env, encoding: "utf8" });
    } catch {
      return "";
    }
  };
  await until("the restarted window", () => windows().includes('"Lumeth Day"'), 30000);
  await sleep(3000);
  fs.mkdirSync(artifacts, { recursive: true });
  // The driver's session is gone with the old image, so the picture is taken of the display itself.
  const grab = `import sys, gi
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk
root = Gdk.get_default_root_window()
Gdk.pixbuf_get_from_window(root, 0, 0, root.get_width(), root.get_height()).savev(sys.argv[1], "png", [], [])`;
  execFileSync("/usr/bin/python3", ["-c", grab, path.join(artifacts, "updates-restarted.png")], { env: t.app.env });
  await until("the start check of the restarted program", () => manifestRequests() >= 3, 30000);
});
