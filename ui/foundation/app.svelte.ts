// One running program: its preferences, its view, its journal session, the caches its lists are
// kept with, and each feature's state. main.ts builds the page's one instance and hands it down
// by context (useApp); a test builds its own around a fake host (testApp).
import { Caches } from "./caches";
import type { Feature } from "./features";
import { Features } from "./features";
import { isLinux } from "./language";
import { shownIn, type Message } from "./message";
import { Opening } from "./opening.svelte";
import { loadPrefs, type Prefs } from "./prefs.svelte";
import { Session } from "./session.svelte";
import { Pieces, type Slice } from "./state.svelte";
import { formatDateIn, translateFor } from "./translate";
import { createView, type View } from "./view.svelte";

const onLinux = typeof navigator !== "undefined" && isLinux(navigator.userAgent);

export class App {
  readonly caches = new Caches();
  readonly prefs: Prefs;
  readonly view: View = createView();
  readonly session: Session;
  /** how far the opening of a journal has come, for the welcome screen's progress line */
  readonly opening = new Opening();
  readonly features: Features;
  readonly #pieces: Pieces = new Pieces(this);
  /** whether the window lost the focus since the last focus that asked for a refresh */
  away = true;
  /** the timer that takes the notice away */
  noticeTimer: ReturnType<typeof setTimeout> | undefined;

  constructor(features: readonly Feature[], prefs: Prefs = loadPrefs()) {
    this.prefs = prefs;
    this.session = new Session(this.view, this.caches);
    this.features = new Features(features, this, this.#pieces);
  }

  /** This instance's copy of a piece of state. */
  of<T extends object>(piece: Slice<T>): T {
    return this.#pieces.of(piece);
  }

  /**
   * The text to show for a Russian source text, in the interface language; a view that calls it
   * follows a change of language.
   */
  readonly translate = (source: string, override?: string): string =>
    translateFor(this.prefs.lang, onLinux, source, override);

  /** The text of a notice or an error to draw; nothing while there is none. */
  readonly shown = (message: Message | null): string => shownIn(this.translate, message);

  /** A YYYY-MM-DD date in the interface language. */
  readonly formatDate = (date: string, options?: Intl.DateTimeFormatOptions): string =>
    formatDateIn(this.caches.formatters, this.prefs.lang, date, options);
}
