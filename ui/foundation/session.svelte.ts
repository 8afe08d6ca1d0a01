import { activeByKind, inboxOf, newestFirst, periodEntryOf, previousDayOf, tasksOfDay } from "./collections";
import { periodKeys as keysOf } from "./dates";
import { namedEntry, seasonAnchor, type EntryRecord } from "./entries";
import { clearView, view, type DayDrafts, type FocusTimer, type PageId } from "./view.svelte";

/** The real session, parked while the sample journal is shown. */
export interface Snapshot {
  rows: EntryRecord[];
  path: string;
  token: string;
  day: string;
  today: string;
  page: PageId;
  selected: string;
  focus: FocusTimer | null;
  drafts: Record<string, DayDrafts>;
  intent: string;
  first: string;
  input: string;
  capture: string;
  quick: string;
  letter: string;
  skipped: number;
  clock: number;
  previousPage: PageId;
}

/** The journal in memory and everything derived from it; the one instance is `session`. */
class Session {
  /** Replaced as a whole on every change, never edited in place. */
  records = $state.raw<EntryRecord[]>([]);
  path = $state("");
  token = $state("");
  busy = $state(false);
  sample = $state(false);
  skipped = $state(0);
  snapshot = $state.raw<Snapshot | null>(null);
  /** the tour lesson the sample was entered from; -1 for none */
  lesson = $state(-1);

  /** Moved on by every save and reset; a refresh answer only counts if it has not. */
  generation = 0;
  refreshing = false;
  pending = false;
  changedPaths = new Set<string>();
  fullReload = false;
  debounce: ReturnType<typeof setTimeout> | undefined;

  get journalOpen(): boolean {
    return this.path !== "" || this.sample;
  }

  #active = $derived(activeByKind(this.records));
  activeEntries = $derived(this.#active.all);
  activeTasks = $derived(this.#active.task);
  inboxItems = $derived(inboxOf(this.activeTasks));
  projects = $derived(this.#active.project);
  goals = $derived(this.#active.goal);
  days = $derived(newestFirst(this.#active.day));
  previousDay = $derived(previousDayOf(this.days, view.day));
  anchor = $derived(seasonAnchor(this.records, view.today));
  periodKeys = $derived(keysOf(view.day, this.anchor));
  dayEntry = $derived(namedEntry(this.records, "day", view.day));
  periodEntry = $derived(periodEntryOf(this.records, view.page, this.periodKeys));
  dayTasks = $derived(tasksOfDay(this.activeTasks, view.day));
  dayPriorities = $derived(this.dayTasks.filter((task) => task.main === "yes"));
  dayOthers = $derived(this.dayTasks.filter((task) => task.main !== "yes"));
}

export const session = new Session();

/** Run at every change of session: drops pending refresh work and clears view and drafts. */
export function resetView(): void {
  session.generation++;
  session.changedPaths.clear();
  session.fullReload = false;
  clearTimeout(session.debounce);
  session.debounce = undefined;
  session.pending = false;
  session.lesson = -1;
  clearView();
}
