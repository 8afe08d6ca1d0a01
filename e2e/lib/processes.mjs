// The program's processes, found from this process's own children in /proc: the harness starts
// WebKitWebDriver, WebKitWebDriver starts lumeth-day, lumeth-day starts its WebKitWebProcess.
import fs from "node:fs";

function processes() {
  const found = [];
  for (const name of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, "utf8");
      // The command name sits in parentheses and may itself hold spaces or parentheses.
      const comm = stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")"));
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      found.push({ pid: Number(name), comm, ppid: Number(fields[1]), started: Number(fields[19]) });
    } catch {
      // Gone while listing.
    }
  }
  return found;
}

function cmdline(pid) {
  try {
    return fs.readFileSync(`/proc/${pid}/cmdline`, "utf8").split("\0");
  } catch {
    return [];
  }
}

function descendants(all, pid) {
  const below = all.filter((p) => p.ppid === pid);
  return [...below, ...below.flatMap((p) => descendants(all, p.pid))];
}

// The kernel keeps 15 characters of a command name.
const webProcess = "WebKitWebProcess".slice(0, 15);
const newest = (list) => [...list].sort((a, b) => b.started - a.started)[0]?.pid;

/**
 * {host, web} process ids of the program behind the WebKitWebDriver listening on `port`: the
 * driver's newest child with a web process of its own, whatever the binary is called.
 */
export function programProcesses(port) {
  const all = processes();
  const driver = all.find(
    (p) => p.ppid === process.pid && p.comm === "WebKitWebDriver" && cmdline(p.pid).includes(`--port=${port}`),
  );
  if (!driver) return null;
  const webOf = (pid) => newest(descendants(all, pid).filter((p) => p.comm === webProcess));
  const host = newest(all.filter((p) => p.ppid === driver.pid && webOf(p.pid)));
  return host ? { host, web: webOf(host) } : null;
}

/** Whether the process runs: it exists and has not ended as a zombie its parent has yet to reap. */
export function alive(pid) {
  try {
    return !fs.readFileSync(`/proc/${pid}/stat`, "utf8").includes(") Z ");
  } catch {
    return false;
  }
}

/** Resident memory in MB, from /proc/<pid>/status. */
export function rssMB(pid) {
  const status = fs.readFileSync(`/proc/${pid}/status`, "utf8");
  const kB = /^VmRSS:\s+(\d+) kB$/m.exec(status);
  if (!kB) throw new Error(`no VmRSS for process ${pid}`);
  return Number(kB[1]) / 1024;
}

const ownChildren = () => processes().filter((p) => p.ppid === process.pid);

function signal(pid, name) {
  try {
    process.kill(-pid, name);
  } catch {
    // Not a group leader: the process alone.
    try {
      process.kill(pid, name);
    } catch {
      // Already gone.
    }
  }
}

/**
 * The last resort of a failed run: asks every process group this process started to end, by
 * its id, and kills what is left after `graceMs`.
 */
export async function stopOwnChildren(graceMs = 5000) {
  for (const child of ownChildren()) signal(child.pid, "SIGTERM");
  const end = Date.now() + graceMs;
  while (ownChildren().length && Date.now() < end) await new Promise((resolve) => setTimeout(resolve, 100));
  for (const child of ownChildren()) signal(child.pid, "SIGKILL");
}

/**
 * Makes Ctrl+C or a kill of this script end what it started too: each process group runs
 * detached from this one, so it would otherwise go on, window and all, after the script.
 */
export function stopChildrenOnSignal() {
  for (const [name, code] of [
    ["SIGINT", 130],
    ["SIGTERM", 143],
  ]) {
    process.once(name, () => void stopOwnChildren().finally(() => process.exit(code)));
  }
}
