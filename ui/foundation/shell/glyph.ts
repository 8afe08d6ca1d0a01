// Icons for long lists (task rows, entry rows) as copies of one drawn SVG. A Lucide component
// builds its SVG anew for every row (two components, derived attributes, an element per shape);
// seventy-five task rows with three icons each spend half of a page's drawing on that, and
// parsing the icon's markup for every row still took a third of the script that opens Notes.
// Each icon is drawn once by its own component and its element copied.
import { mount, unmount, type Component } from "svelte";

const built = new Map<Component, [Element?, Element?]>();

/** The SVG the icon component draws with its default size and stroke, optionally filled. */
function glyphOf(icon: Component<{ fill?: string }>, filled: boolean): Element {
  const forms = built.get(icon) ?? [];
  const at = filled ? 1 : 0;
  if (forms[at] === undefined) {
    const target = document.createElement("div");
    const drawn = mount(icon, { target, props: filled ? { fill: "currentColor" } : {} });
    forms[at] = target.firstElementChild!.cloneNode(true) as Element;
    void unmount(drawn);
    built.set(icon, forms);
  }
  return forms[at]!;
}

/** Puts a copy of the icon's SVG into the element, and takes it out again when detached. */
export function placeGlyph(icon: Component<{ fill?: string }>, filled = false): (host: Element) => () => void {
  return (host) => {
    const glyph = glyphOf(icon, filled).cloneNode(true) as Element;
    host.append(glyph);
    return () => glyph.remove();
  };
}
