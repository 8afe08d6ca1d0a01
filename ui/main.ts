import { mount } from "svelte";
import App from "./App.svelte";
import { App as Instance } from "./foundation/app.svelte";
import { appContext } from "./foundation/context";
import { features } from "./features";
import "@fontsource-variable/inter/wght.css";
import "./style.css";

mount(App, { target: document.getElementById("app")!, context: appContext(new Instance(features)) });
