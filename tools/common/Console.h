#pragma once

// The tools write only to standard output, in binary mode so that a "\n" stays one byte.
void useBinaryStdout();

// Wide text, turned into narrow characters in the run time's current locale as its wide output does.
void printWide(const wchar_t* format, ...);

// Narrow text, the children's results among it, byte for byte.
void printNarrow(const char* format, ...);
