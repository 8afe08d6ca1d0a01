// Stepping into Kolvar's sample journal from a lesson, in the language of the moment.
import type { App } from "../foundation/app.svelte";
import { isLinux } from "../foundation/language";
import { enterSample } from "../foundation/sample";
import { lessons } from "./lessons";
import { sampleRecords } from "./sampleJournal";

const linux = typeof navigator !== "undefined" && isLinux(navigator.userAgent);

/** "Попробуйте в примере": the lesson's section in the sample journal. */
export function trySample(app: App, index: number): void {
  const { prefs } = app;
  enterSample(app, index, lessons[index].page, (today) => sampleRecords(today, prefs.lang, linux));
}
