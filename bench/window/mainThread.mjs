// How long the host's main thread keeps the window waiting. WebKitWebDriver asks the program
// for its window's frame, which the host answers on its main thread without asking the page,
// so the longest answer while something runs is the longest the window could not react then.
import { sleep } from "./wait.mjs";

// Between questions, so that asking stays a small part of what the main thread does.
export const pauseMs = 5;

async function answerMs(session) {
  const start = performance.now();
  await session.call("GET", "/window/rect");
  return performance.now() - start;
}

/** The median answer of an idle program: what one question costs without any wait. */
export async function idleAnswerMs(session, count = 41) {
  const answers = [];
  for (let i = 0; i < count; i++) {
    answers.push(await answerMs(session));
    await sleep(pauseMs);
  }
  return answers.sort((a, b) => a - b)[Math.floor(count / 2)];
}

/** Starts asking; the function it returns stops and resolves with the longest answer in ms. */
export function watchMainThread(session) {
  let watching = true;
  let longest = 0;
  const asking = (async () => {
    while (watching) {
      longest = Math.max(longest, await answerMs(session));
      await sleep(pauseMs);
    }
  })();
  return async () => {
    watching = false;
    await asking;
    return longest;
  };
}
