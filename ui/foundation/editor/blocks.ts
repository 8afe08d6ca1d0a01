// Fields that a kind adds to the editor between the title and the body. Kinds without a
// block show only the title and the body.
import type { Component } from "svelte";
import type { Kind } from "../entries";
import TaskBlock from "./TaskBlock.svelte";

export const kindBlocks: Partial<Record<Kind, Component>> = {
  task: TaskBlock,
};
