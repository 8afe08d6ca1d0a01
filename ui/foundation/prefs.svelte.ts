import type { App } from "./app.svelte";
import { defaultLang, type Lang } from "./language";

export type Theme = "auto" | "light" | "dark";

export interface Prefs {
  lang: Lang;
  size: number;
  theme: Theme;
  guide: boolean;
  tips: boolean;
  motion: boolean;
  all: boolean;
  width: number;
  autoArchive: boolean;
  updates: boolean;
  spelling: boolean;
  lesson: number;
}

const storageKey = "prefs";

export function defaultPrefs(preferredLanguage: string): Prefs {
  return {
    lang: defaultLang(preferredLanguage),
    size: 14,
    theme: "auto",
    guide: true,
    tips: true,
    motion: true,
    all: false,
    width: 228,
    autoArchive: false,
    updates: true,
    spelling: true,
    lesson: 0,
  };
}

/**
 * The defaults overlaid with the stored record. Stored values are taken as they are and
 * unknown keys are kept, so a later write carries them along; unreadable text is ignored.
 */
export function readPrefs(stored: string | null, preferredLanguage: string): Prefs {
  const prefs = defaultPrefs(preferredLanguage);
  if (stored === null) return prefs;
  try {
    const value: unknown = JSON.parse(stored);
    if (value !== null && typeof value === "object" && !Array.isArray(value)) return { ...prefs, ...value };
  } catch {
    // Not JSON: the defaults stand, and the next change writes a readable record.
  }
  return prefs;
}

function storedText(): string | null {
  try {
    return localStorage.getItem(storageKey);
  } catch {
    return null;
  }
}

function store(text: string): void {
  try {
    localStorage.setItem(storageKey, text);
  } catch {
    // Storage full or unavailable: the preference still applies for this run.
  }
}

// The document carries the interface language; everything else is drawn on the `.app`
// element from these values.
function paintRoot(prefs: Prefs): void {
  if (typeof document === "undefined") return;
  document.documentElement.setAttribute("lang", String(prefs.lang));
}

/** The stored preferences of this web view, applied to the document. */
export function loadPrefs(): Prefs {
  const prefs: Prefs = $state(readPrefs(storedText(), globalThis.navigator?.language ?? ""));
  paintRoot(prefs);
  return prefs;
}

/** Every change goes through here: it is stored and applied at once. */
export function setPref<K extends keyof Prefs>({ prefs }: App, key: K, value: Prefs[K]): void {
  prefs[key] = value;
  store(JSON.stringify(prefs));
  paintRoot(prefs);
}
