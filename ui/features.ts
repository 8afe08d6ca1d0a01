// The program's features, handed to the shell once at start-up. A new page, sheet or piece of
// state is declared in its feature's own folder; only a new feature adds a line here.
import { day } from "./day/feature";
import { foundation } from "./foundation/feature";
import { registerFeature } from "./foundation/features";
import { onboarding } from "./onboarding/feature";
import { periods } from "./periods/feature";
import { updates } from "./updates/feature";

export function registerFeatures(): void {
  for (const feature of [foundation, day, periods, onboarding, updates]) registerFeature(feature);
}
