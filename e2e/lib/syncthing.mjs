// Two Syncthing daemons on this machine, A and B, that share one folder the way two computers
// keep a journal in step. Each has its own home; they reach each other only over 127.0.0.1:
// discovery, relays, NAT, usage and crash reports and upgrades are off, so nothing else is
// contacted and no prompt waits for an answer.
import { spawn, execFileSync } from "node:child_process";
import crypto from "node:crypto";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";

export const folderId = "lumeth-journal";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function until(what, test, timeout) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    last = await test();
    if (last?.done ?? last) return last;
    if (Date.now() > end) {
      const seen = last?.seen === undefined ? "" : `; last seen ${JSON.stringify(last.seen)}`;
      throw new Error(`timed out waiting for ${what}${seen}`);
    }
    await sleep(100);
  }
}

// Taken all at once and held until each is known, so that no two are the same.
async function freePorts(count) {
  const servers = [];
  try {
    for (let i = 0; i < count; i++) {
      const server = net.createServer();
      servers.push(server);
      await new Promise((resolve, reject) => {
        server.on("error", reject);
        server.listen(0, "127.0.0.1", resolve);
      });
    }
    return servers.map((server) => server.address().port);
  } finally {
    await Promise.all(servers.map((server) => new Promise((resolve) => server.close(() => resolve()))));
  }
}

const escape = (text) =>
  String(text).replace(/[<>&"]/g, (c) => ({ "<": "&lt;", ">": "&gt;", "&": "&amp;", '"': "&quot;" })[c]);

// A device known by its ID; `address` is where this side dials it, "dynamic" for never, as
// discovery is off.
function deviceXml(side, address) {
  return `    <device id="${side.deviceId}" name="${side.name}" compression="metadata" introducer="false">
        <address>${address}</address>
        <paused>false</paused>
        <autoAcceptFolders>false</autoAcceptFolders>
    </device>
`;
}

// The whole configuration, written before the first start: the one `generate` leaves listens on
// every address and announces itself on the network from the first second.
function configXml(version, self, peer, peerAddress, rescanIntervalS) {
  return `<configuration version="${version}">
    <folder id="${folderId}" label="${folderId}" path="${escape(self.folder)}" type="sendreceive" rescanIntervalS="${rescanIntervalS}" fsWatcherEnabled="true" fsWatcherDelayS="1" ignorePerms="false" autoNormalize="true">
        <filesystemType>basic</filesystemType>
        <device id="${self.deviceId}"></device>
        <device id="${peer.deviceId}"></device>
        <markerName>.stfolder</markerName>
        <maxConflicts>10</maxConflicts>
        <paused>false</paused>
    </folder>
${deviceXml(self, "dynamic")}${deviceXml(peer, peerAddress)}    <gui enabled="true" tls="false" debugging="false">
        <address>127.0.0.1:${self.guiPort}</address>
        <apikey>${self.apiKey}</apikey>
        <theme>default</theme>
    </gui>
    <options>
        <listenAddress>tcp://127.0.0.1:${self.syncPort}</listenAddress>
        <globalAnnounceEnabled>false</globalAnnounceEnabled>
        <localAnnounceEnabled>false</localAnnounceEnabled>
        <relaysEnabled>false</relaysEnabled>
        <natEnabled>false</natEnabled>
        <stunKeepaliveStartS>0</stunKeepaliveStartS>
        <announceLANAddresses>false</announceLANAddresses>
        <startBrowser>false</startBrowser>
        <urAccepted>-1</urAccepted>
        <crashReportingEnabled>false</crashReportingEnabled>
        <autoUpgradeIntervalH>0</autoUpgradeIntervalH>
        <restartOnWakeup>false</restartOnWakeup>
        <setLowPriority>false</setLowPriority>
        <reconnectionIntervalS>1</reconnectionIntervalS>
    </options>
</configuration>
`;
}

// STHASHING names the hash package, which spares each start a second of benchmarking to choose one.
const daemonEnv = {
  ...process.env,
  STNORESTART: "1",
  STNOUPGRADE: "1",
  STNODEFAULTFOLDER: "1",
  STHASHING: "standard",
};

// Keys, certificate and a device ID for one side, from `syncthing generate`.
function generate(side) {
  execFileSync("syncthing", ["generate", `--home=${side.home}`, "--no-default-folder", "--skip-port-probing"], {
    env: daemonEnv,
    stdio: ["ignore", "ignore", "pipe"],
  });
  const generated = fs.readFileSync(path.join(side.home, "config.xml"), "utf8");
  side.version = /<configuration version="(\d+)"/.exec(generated)[1];
  side.deviceId = /<device id="([A-Z0-9-]+)"/.exec(generated)[1];
}

class Side {
  constructor(name, home, folder, guiPort, syncPort) {
    this.name = name;
    this.home = home;
    this.folder = folder;
    this.guiPort = guiPort;
    this.syncPort = syncPort;
    this.apiKey = crypto.randomBytes(16).toString("hex");
    this.logFile = path.join(home, "syncthing.log");
    this.child = null;
  }

  // The first group of the device ID: the name Syncthing gives the device in conflict copies.
  get shortId() {
    return this.deviceId.slice(0, 7);
  }

  log() {
    return fs.existsSync(this.logFile) ? fs.readFileSync(this.logFile, "utf8") : "";
  }

  start() {
    const out = fs.openSync(this.logFile, "a");
    try {
      this.child = spawn(
        "syncthing",
        ["serve", `--home=${this.home}`, "--no-browser", "--no-restart", "--no-upgrade", "--logflags=3"],
        { env: daemonEnv, stdio: ["ignore", out, out], detached: true },
      );
    } finally {
      fs.closeSync(out);
    }
    this.child.on("error", () => {});
    this.exited = new Promise((resolve) => this.child.on("exit", resolve));
  }

  async stop() {
    const child = this.child;
    if (!child || child.exitCode !== null || child.signalCode !== null) return;
    const signal = (name) => {
      try {
        process.kill(-child.pid, name);
      } catch {
        /* already gone */
      }
    };
    signal("SIGTERM");
    const timer = setTimeout(() => signal("SIGKILL"), 10000);
    await this.exited;
    clearTimeout(timer);
  }

  /** A REST call; the answer's JSON, or its text when it is not JSON. */
  async rest(method, route, body) {
    const response = await fetch(`http://127.0.0.1:${this.guiPort}${route}`, {
      method,
      headers: { "X-API-Key": this.apiKey, ...(body === undefined ? {} : { "content-type": "application/json" }) },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const text = await response.text();
    if (!response.ok) throw new Error(`${this.name}: ${method} ${route}: ${response.status} ${text.trim()}`);
    try {
      return JSON.parse(text);
    } catch {
      return text;
    }
  }

  async connected(other) {
    const { connections } = await this.rest("GET", "/rest/system/connections");
    return connections[other.deviceId]?.connected === true;
  }

  /** Cuts the link to the other side, and resolves once both ends see it down. */
  async pause(other) {
    await this.rest("POST", `/rest/system/pause?device=${other.deviceId}`);
    await until(
      `${this.name} and ${other.name} to disconnect`,
      async () => !(await this.connected(other)) && !(await other.connected(this)),
      30000,
    );
  }

  /** Lets the link to the other side up again, and resolves once both ends are connected. */
  async resume(other) {
    await this.rest("POST", `/rest/system/resume?device=${other.deviceId}`);
    await until(
      `${this.name} and ${other.name} to connect`,
      async () => (await this.connected(other)) && (await other.connected(this)),
      30000,
    );
  }

  /** Scans the folder now; Syncthing answers once the scan is done. */
  scan(sub) {
    const only = sub === undefined ? "" : `&sub=${encodeURIComponent(sub)}`;
    return this.rest("POST", `/rest/db/scan?folder=${folderId}${only}`);
  }

  status() {
    return this.rest("GET", `/rest/db/status?folder=${folderId}`);
  }

  completion(other) {
    return this.rest("GET", `/rest/db/completion?folder=${folderId}&device=${other.deviceId}`);
  }

  // Idle with nothing left to pull, and the peer, as far as this side knows, has everything.
  async quiet() {
    const status = await this.status();
    const peer = await this.completion(this.peer);
    const done = status.state === "idle" && status.needFiles === 0 && peer.completion === 100;
    return { done, seen: { state: status.state, needFiles: status.needFiles, peer: peer.completion } };
  }

  /** Resolves once this side is idle with nothing to pull and its peer's completion is 100. */
  async idle(timeout = 30000) {
    await until(`${this.name} to be idle`, () => this.quiet(), timeout);
  }
}

/**
 * Starts A and B sharing `folderId` between the paths `a` and `b` (made when missing), and
 * resolves once they are connected. Stop the pair with stop(), also when a test fails.
 */
export async function startPair({ a: folderA, b: folderB, rescanIntervalS = 10 }) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "lumeth-e2e-sync-"));
  const [guiA, syncA, guiB, syncB] = await freePorts(4).catch((error) => {
    fs.rmSync(dir, { recursive: true, force: true });
    throw error;
  });
  const a = new Side("A", path.join(dir, "A"), folderA, guiA, syncA);
  const b = new Side("B", path.join(dir, "B"), folderB, guiB, syncB);
  a.peer = b;
  b.peer = a;

  const stop = async () => {
    await Promise.all([a.stop(), b.stop()]);
    fs.rmSync(dir, { recursive: true, force: true });
  };

  // Both ends are scanned again until two rounds in a row find them quiet with the same
  // sequences: a file the puller writes itself, such as a conflict copy, is only indexed by a
  // later scan, and one round could end just before it.
  const settled = async (timeout = 30000) => {
    let previous = "";
    await until(
      "A and B to settle",
      async () => {
        await Promise.all([a.scan(), b.scan()]);
        const [qa, qb, linked] = await Promise.all([a.quiet(), b.quiet(), a.connected(b)]);
        const [sa, sb] = await Promise.all([a.status(), b.status()]);
        const now = `${sa.sequence}/${sb.sequence}`;
        const ready = qa.done && qb.done && linked;
        const done = ready && now === previous;
        previous = ready ? now : "";
        return { done, seen: { A: qa.seen, B: qb.seen, linked } };
      },
      timeout,
    );
  };

  try {
    for (const side of [a, b]) {
      fs.mkdirSync(side.folder, { recursive: true });
      generate(side);
    }
    // Only A dials. When both dial at once, Syncthing 1.19 can leave both connections waiting
    // for the other's Hello until its 20-second timeout, and then retry.
    const dialB = `tcp://127.0.0.1:${b.syncPort}`;
    fs.writeFileSync(path.join(a.home, "config.xml"), configXml(a.version, a, b, dialB, rescanIntervalS));
    fs.writeFileSync(path.join(b.home, "config.xml"), configXml(b.version, b, a, "dynamic", rescanIntervalS));
    // B listens before A starts, so A's first dial finds it instead of waiting for the next one.
    for (const side of [b, a]) {
      side.start();
      await until(
        `Syncthing ${side.name} to answer`,
        async () => {
          if (side.child.exitCode !== null) throw new Error(`Syncthing ${side.name} exited:\n${side.log()}`);
          return side.rest("GET", "/rest/system/ping").then(
            () => true,
            () => false,
          );
        },
        30000,
      );
    }
    await until("A and B to connect", async () => (await a.connected(b)) && (await b.connected(a)), 30000);
    return { a, b, folderId, settled, stop };
  } catch (error) {
    const logs = [a, b].map((side) => `--- Syncthing ${side.name}:\n${side.log().split("\n").slice(-30).join("\n")}`);
    await stop();
    error.message += `\n${logs.join("\n")}`;
    throw error;
  }
}
