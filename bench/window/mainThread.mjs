// How long the host's main thread was busy. A helper reads a property of the program's
// application object on the session bus again and again; GApplication answers on the main
// thread, so the longest round trip is the longest that thread could not attend to the window.
import { spawn } from "node:child_process";
import path from "node:path";
import { appId, repo } from "../../e2e/lib/app.mjs";
import { median } from "./median.mjs";
import { poll } from "./wait.mjs";

// Between questions, so that asking stays a small part of what the main thread does.
export const pauseMs = 5;

/**
 * Starts asking the program `app` runs. `watch()` waits for `idleCount` answers, whose median is
 * the cost of one question, and starts the watched span; `stop()` ends it and resolves with
 * {idle, longest} in ms.
 */
export function mainThreadWatch(app, idleCount = 41) {
  const helper = spawn("/usr/bin/python3", [path.join(repo, "bench/window/main_thread_ping.py"), appId, `${pauseMs}`], {
    env: app.env,
    stdio: ["pipe", "pipe", "inherit"],
  });
  const exited = new Promise((resolve, reject) =>
    helper.on("exit", (code) =>
      code === 0 ? resolve() : reject(new Error(`the main-thread helper ended with ${code}`)),
    ),
  );
  const answers = [];
  let pending = "";
  helper.stdout.setEncoding("utf8");
  helper.stdout.on("data", (chunk) => {
    const lines = (pending + chunk).split("\n");
    pending = lines.pop();
    answers.push(...lines.map(Number));
  });
  let from = null;
  return {
    async watch() {
      await Promise.race([
        poll("the main thread's idle answers", () => answers.length >= idleCount, 20000, 20),
        exited,
      ]);
      from = answers.length;
    },
    async stop() {
      helper.stdin.end();
      await exited;
      const watched = answers.slice(from);
      if (!watched.length) throw new Error("the main thread was not asked while it was watched");
      return { idle: median(answers.slice(0, from)), longest: Math.max(...watched) };
    },
  };
}
