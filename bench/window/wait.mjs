// Waiting with a limit: every wait of the benchmark ends in time with an error that names it.
export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** Calls `test` until it answers something truthy, at most `timeout` ms in all. */
export async function poll(what, test, timeout = 20000, every = 100) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await within(what, test(), Math.max(end - Date.now(), 1));
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${timeout} ms waiting for ${what}`);
    await sleep(every);
  }
}

/** The promise's value, or an error once `ms` have passed. */
export function within(what, promise, ms) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`timed out after ${ms} ms waiting for ${what}`)), ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}
