// Stepping into Kolvar's sample journal from a lesson, in the language of the moment.
import { isLinux } from "../foundation/language";
import { prefs } from "../foundation/prefs.svelte";
import { enterSample } from "../foundation/sample";
import { lessons } from "./lessons";
import { sampleRecords } from "./sampleJournal";

const linux = typeof navigator !== "undefined" && isLinux(navigator.userAgent);

/** "Попробуйте в примере": the lesson's section in the sample journal. */
export function trySample(index: number): void {
  enterSample(index, lessons[index].page, (today) => sampleRecords(today, prefs.lang, linux));
}
