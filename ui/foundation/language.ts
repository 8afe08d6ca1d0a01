export type Lang = "ru" | "en";

/** The interface language used while no preference is stored. */
export function defaultLang(preferredLanguage: string): Lang {
  return preferredLanguage.toLowerCase().startsWith("ru") ? "ru" : "en";
}

export function isLinux(userAgent: string): boolean {
  return userAgent.includes("Linux");
}
