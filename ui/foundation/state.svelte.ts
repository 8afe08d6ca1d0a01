// A feature's state, declared once by its initial value. Each app instance holds its own copy of
// every piece; resetting, parking and restoring one are the same for all of them, so a feature
// declares only the value it starts from and the moments it reacts to.
import type { App } from "./app.svelte";
import type { PageId } from "./view.svelte";

/**
 * A piece of state and what becomes of it at the moments the shell knows of. Among a feature's
 * `slices` it goes back to its initial value at every change of session; a piece no feature
 * lists there lasts as long as the instance.
 */
export interface Slice<T extends object = object> {
  /** The value a fresh session starts from. */
  initial(app: App): T;
  /** The real journal's value is parked while the sample journal is shown and given back after. */
  parks?: boolean;
  /** The state was reset or given back: what runs off it (a timer) follows. */
  settled?(state: T, app: App): void;
  /** A page is about to be shown for the day `to`; `from` is the day in view until now. */
  showing?(state: T, app: App, page: PageId, from: string, to: string): void;
  /** A sheet opens. */
  sheetOpened?(state: T, app: App): void;
  /**
   * The slice's unsent input as plain data, to be kept in local storage while it is typed and
   * given back when the same journal opens again after the window closed or the program died;
   * null when there is none.
   */
  draft?(state: T, app: App): unknown;
  /** Takes back what draft gave, after the journal opened again. */
  takeDraft?(state: T, app: App, kept: unknown): void;
  /** Whether unsent input ties the view to its day, so the midnight rollover leaves it alone. */
  holdsInput?(state: T, app: App): boolean;
}

/** One instance's copy of every piece of state, made when it is first asked for. */
export class Pieces {
  #held = new Map<Slice, object>();

  constructor(private readonly app: App) {}

  of<T extends object>(piece: Slice<T>): T {
    let held = this.#held.get(piece as Slice) as T | undefined;
    if (!held) {
      const made = $state(piece.initial(this.app));
      held = made;
      this.#held.set(piece as Slice, made);
    }
    return held;
  }

  reset<T extends object>(piece: Slice<T>): void {
    Object.assign(this.of(piece), piece.initial(this.app));
    piece.settled?.(this.of(piece), this.app);
  }

  /** A copy of the piece as it stands, for restore; undefined for a piece that is not parked. */
  park<T extends object>(piece: Slice<T>): T | undefined {
    return piece.parks ? ($state.snapshot(this.of(piece)) as T) : undefined;
  }

  restore<T extends object>(piece: Slice<T>, parked: T | undefined): void {
    if (!piece.parks || parked === undefined) return;
    Object.assign(this.of(piece), parked);
    piece.settled?.(this.of(piece), this.app);
  }
}
