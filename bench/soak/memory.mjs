// Resident memory of the program's two processes over the soak, and its trend.
import { programProcesses, rssMB } from "../../e2e/lib/processes.mjs";

/** Takes one sample of the host and the web process behind the WebKitWebDriver on `port`. */
export function sample(port, samples) {
  const pids = programProcesses(port);
  if (pids) samples.push({ at: Date.now(), host: rssMB(pids.host), web: rssMB(pids.web) });
}

/** MB per hour, the least-squares slope of one process's samples taken after `from`. */
export function slope(samples, from, key) {
  const kept = samples.filter((s) => s.at >= from);
  if (kept.length < 3) return NaN;
  const hours = kept.map((s) => (s.at - from) / 3600000);
  const mb = kept.map((s) => s[key]);
  const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;
  const [mh, mm] = [mean(hours), mean(mb)];
  const covariance = hours.reduce((sum, h, i) => sum + (h - mh) * (mb[i] - mm), 0);
  const variance = hours.reduce((sum, h) => sum + (h - mh) ** 2, 0);
  return covariance / variance;
}
