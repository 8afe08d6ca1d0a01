import type { App } from "../app.svelte";
import { link } from "../host";
import { reportError } from "../report";

/** Labels of the host's five fixed addresses, by their index. */
export const aboutLinks: readonly string[] = [
  "lumeth.invalid/day",
  "lumeth.invalid",
  "Telegram",
  "LinkedIn",
  "File over app · Steph Ango",
];

export async function openLink(app: App, index: number): Promise<void> {
  try {
    await link(index);
  } catch (error) {
    reportError(app, error);
  }
}
