// For tests: an app instance in front of a fake host holding `files`, with every feature unless
// the test names its own.
import { features as programFeatures } from "./features";
import { App } from "./foundation/app.svelte";
import { fakeHost } from "./foundation/fakeHost";
import type { Feature } from "./foundation/features";
import { setHost } from "./foundation/host";
import type { Lang } from "./foundation/language";

export function testApp({
  files = [],
  lang = "ru",
  features = programFeatures,
}: { files?: Iterable<[string, string]>; lang?: Lang; features?: readonly Feature[] } = {}) {
  const fake = fakeHost(files);
  setHost(fake.host);
  const app = new App(features);
  app.prefs.lang = lang;
  return { app, fake };
}
