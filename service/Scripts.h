#pragma once

// Each starts its script from the program directory, hidden, without waiting for it.
// 1 when the script was there and handed to the shell, else 0.
int runStartScript();
int runStopScript();

// The stop script, then at once the start script; always 1.
int runRestartScripts();
