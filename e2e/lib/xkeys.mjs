// Keys pressed on the X display itself (XTEST, through xdotool), as a keyboard would press them.
// WebDriver hands its keys to the page alone, so the window's own accelerators need these.
import { execFileSync } from "node:child_process";
import { programProcesses } from "./processes.mjs";

/** The program's host process behind the app's session. */
export function hostProcess(app) {
  const found = programProcesses(new URL(app.session.base).port);
  if (!found) throw new Error("the program's processes were not found");
  return found.host;
}

/** Gives the program's window the keyboard focus and presses the keys there ("ctrl+q"). */
export function pressOnDisplay(app, keys) {
  const env = { ...process.env, DISPLAY: app.env.DISPLAY };
  const run = (...args) => execFileSync("xdotool", args, { env, encoding: "utf8" }).trim();
  const [window] = run("search", "--onlyvisible", "--pid", String(hostProcess(app))).split("\n");
  if (!window) throw new Error("the program's window was not found on the display");
  run("windowfocus", "--sync", window, "key", "--clearmodifiers", keys);
}
