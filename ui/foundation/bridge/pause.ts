/** Waits for the event loop's next turn, so that the page draws and takes input between slices of work. */
export type Pause = () => Promise<void>;

// A message's task comes at once, where a timer's is held back 4 ms after a few nested ones.
export const nextTurn: Pause = () =>
  new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });

/** A slice of work runs this long at most before it pauses: well inside one frame's budget. */
export const sliceMs = 8;
