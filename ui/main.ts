import { mount } from "svelte";
import App from "./App.svelte";
import { registerFeatures } from "./features";
import "@fontsource-variable/inter/wght.css";
import "./style.css";

registerFeatures();
mount(App, { target: document.getElementById("app")! });
