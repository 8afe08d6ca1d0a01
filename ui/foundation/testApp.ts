// For tests: an app instance in front of a fake host holding `files`, with every feature unless
// the test names its own.
import { App } from "./app.svelte";
import { fakeHost } from "./fakeHost";
import type { Feature } from "./features";
import { setHost } from "./host";
import type { Lang } from "./language";
import { features as programFeatures } from "../features";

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
