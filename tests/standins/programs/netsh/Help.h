#pragma once

namespace standins {

enum class Verb { Add, Delete, Show };

// netsh's help for "http <verb> sslcert": what "help" prints and what follows a syntax error.
int printHelp(Verb verb);
int printSyntaxError(Verb verb);

} // namespace standins
