/** What stands for the bridge's key; the host puts the key of this start in its place (host/shell/window.cpp). */
export const bridgeKey = "@BRIDGE_KEY@";
