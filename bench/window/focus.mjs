// Real focus changes on the X display: another window takes the input focus and gives it back
// to the program's window, as a person switching windows does (xdotool), so that the page gets
// the focus events WebKitGTK makes of the X focus-in, however many there are.
import { execFileSync, spawn } from "node:child_process";
import { hostProcess } from "../../e2e/lib/xkeys.mjs";
import { poll } from "./wait.mjs";

/** Starts the other window on the program's display: {away(), back(), close()}. */
export async function otherWindow(app) {
  const env = { ...process.env, DISPLAY: app.env.DISPLAY };
  const run = (...args) => execFileSync("xdotool", args, { env, encoding: "utf8" }).trim();
  const search = (...by) => {
    try {
      return run("search", "--onlyvisible", ...by).split("\n")[0] || null;
    } catch {
      return null; // xdotool answers 1 while nothing matches
    }
  };
  // xmessage sets no process id on its window; its class names it.
  const other = spawn("xmessage", ["-geometry", "240x60+1300+1000", "Другое окно"], { env, stdio: "ignore" });
  const window = await poll("the other window", () => search("--class", "Xmessage"), 10000);
  return {
    away: () => run("windowfocus", "--sync", window),
    back: () => {
      const program = search("--pid", String(hostProcess(app)));
      if (!program) throw new Error("the program's window was not found on the display");
      run("windowfocus", "--sync", program);
    },
    close: () => other.kill(),
  };
}
