// The program's features, handed to the app instance when it is built. A new page, sheet or piece
// of state is declared in its feature's own folder; only a new feature adds a line here.
import { day } from "./day/feature";
import { foundation } from "./foundation/feature";
import type { Feature } from "./foundation/features";
import { onboarding } from "./onboarding/feature";
import { periods } from "./periods/feature";
import { updates } from "./updates/feature";

export const features: readonly Feature[] = [foundation, day, periods, onboarding, updates];
