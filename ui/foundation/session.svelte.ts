import { periodEntryOf, previousDayOf, tasksOfDay } from "./collections";
import { derivedOf } from "./derived";
import { periodKeys as keysOf } from "./dates";
import { namedEntry, seasonAnchor, type EntryRecord } from "./entries";
import type { Listed, Skip } from "./listed";
import type { Copy } from "./copies/copies";
import { clearView, view, type PageId } from "./view.svelte";
import { isMain } from "./fields";

/** The real session, parked while the sample journal is shown. */
export interface Snapshot {
  rows: EntryRecord[];
  path: string;
  token: string;
  day: string;
  today: string;
  page: PageId;
  skipped: Skip[];
  copies: Copy[];
  /** what each feature parked, in registration order */
  slices: unknown[];
}

const noTasks: EntryRecord[] = [];

/** The journal in memory and everything derived from it; the one instance is `session`. */
class Session {
  /** Replaced as a whole on every change, never edited in place. */
  records = $state.raw<EntryRecord[]>([]);
  path = $state("");
  token = $state("");
  busy = $state(false);
  sample = $state(false);
  /** the listed files that are not entries in memory, and why */
  skipped = $state.raw<Skip[]>([]);
  /** sync tools' conflict copies of entries, each waiting for the person's choice */
  copies = $state.raw<Copy[]>([]);
  /** the paths of the entries that have a conflict copy */
  conflicted = $derived(new Set(this.copies.map((copy) => copy.of)));
  snapshot = $state.raw<Snapshot | null>(null);
  /** the remembered journal's folder when it was not found at start; "" otherwise */
  missing = $state("");
  /** where the view stood in the journal open before an empty folder was opened, to go back to */
  before: { page: PageId; day: string } | null = null;
  /** the tour lesson the sample was entered from; -1 for none */
  lesson = $state(-1);
  /** the today the sample journal was built for; its seasons stay counted from that week */
  sampleDay = $state("");

  /** The last full listing of the open journal, the base of the next one's difference. */
  listed: Listed | null = null;
  /** Moved on by every save and reset; a refresh answer only counts if it has not. */
  generation = 0;
  refreshing = false;
  pending = false;
  changedPaths = new Set<string>();
  /** the copies (path and hash) whose texts the host was asked to keep in this opening */
  keptCopies = new Set<string>();
  fullReload = false;
  debounce: ReturnType<typeof setTimeout> | undefined;

  get journalOpen(): boolean {
    return this.path !== "" || this.sample;
  }

  /** The today a journal without a season anchor counts its seasons from. */
  get gridToday(): string {
    return this.sample ? this.sampleDay : view.today;
  }

  // Updated from the records that changed; a list nothing touched keeps its identity.
  #derived = $derived(derivedOf(this.records));
  activeEntries = $derived(this.#derived.active.all);
  activeTasks = $derived(this.#derived.active.task);
  inboxItems = $derived(this.#derived.inbox);
  archived = $derived(this.#derived.archived);
  notes = $derived(this.#derived.notes);
  projects = $derived(this.#derived.active.project);
  goals = $derived(this.#derived.active.goal);
  days = $derived(this.#derived.days);
  previousDay = $derived(previousDayOf(this.days, view.day));
  anchor = $derived(seasonAnchor(this.records, this.gridToday));
  periodKeys = $derived(keysOf(view.day, this.anchor));
  dayEntry = $derived(namedEntry(this.records, "day", view.day));
  periodEntry = $derived(periodEntryOf(this.records, view.page, this.periodKeys));
  /** the active tasks with a date, by date */
  tasksByDate = $derived(this.#derived.tasksByDate);
  #onDay = $derived(this.tasksByDate.get(view.day) ?? noTasks);
  dayTasks = $derived(tasksOfDay(this.#onDay, view.day));
  dayPriorities = $derived(this.dayTasks.filter(isMain));
  dayOthers = $derived(this.dayTasks.filter((task) => !isMain(task)));
}

export const session = new Session();

/** Run at every change of session: drops pending refresh work and clears view and drafts. */
export function resetView(): void {
  session.generation++;
  session.changedPaths.clear();
  session.keptCopies.clear();
  session.fullReload = false;
  clearTimeout(session.debounce);
  session.debounce = undefined;
  session.pending = false;
  session.lesson = -1;
  clearView();
}
