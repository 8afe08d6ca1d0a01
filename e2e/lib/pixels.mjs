// Reading the pixels of a screenshot file.
import fs from "node:fs";
import { decodePng } from "./png.mjs";

/** The picture of a PNG file: its width, height and a `pixel(x, y)` that gives [r, g, b]. */
export const readPng = (file) => decodePng(fs.readFileSync(file));
