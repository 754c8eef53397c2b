#pragma once

#include <string>
#include <vector>

namespace standins {

// One HTTP.sys SSL binding as the netsh stand-in keeps it (UTF-8).
struct Binding {
    std::string kind; // "ipport" or "hostnameport"
    std::string endpoint;
    std::string certhash;
    std::string appid;
    std::string certstorename; // empty when the add gave none
};

bool loadBindings(std::vector<Binding>& bindings);
bool saveBindings(const std::vector<Binding>& bindings);

// Endpoints compare without regard to case, as host names do.
bool sameEndpoint(const Binding& a, const Binding& b);

} // namespace standins
