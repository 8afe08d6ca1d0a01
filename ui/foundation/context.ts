// How components reach the app instance: App.svelte's caller puts it in the context, every
// component below takes it with one call.
import { getContext } from "svelte";
import type { App } from "./app.svelte";

const key = Symbol("app");

/** The context main.ts mounts the page with. */
export function appContext(app: App): Map<symbol, App> {
  return new Map([[key, app]]);
}

export function useApp(): App {
  return getContext<App>(key);
}
