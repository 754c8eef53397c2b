#include "Bindings.h"

#include "common/StateDir.h"
#include "common/Text.h"

namespace standins {

namespace {

const wchar_t bindingsFile[] = L"sslcert.txt";

// Splits a line at every tab, so n tabs give n+1 fields: "a\t\tb" gives "a", "", "b", and an empty
// line gives one empty field.
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        out.push_back(line.substr(start, tab - start));
    out.push_back(line.substr(start));
    return out;
}

} // namespace

bool loadBindings(std::vector<Binding>& bindings)
{
    // Cleared first, so a failed read leaves an empty vector rather than stale entries.
    bindings.clear();
    std::vector<std::string> lines;
    if (!readStateLines(bindingsFile, lines))
        return false;
    for (const auto& line : lines) {
        std::vector<std::string> f = fields(line);
        // Pads a short line with empty fields, or drops fields past the fifth, so the five indexes
        // below stay in range.
        f.resize(5);
        bindings.push_back({f[0], f[1], f[2], f[3], f[4]});
    }
    return true;
}

bool saveBindings(const std::vector<Binding>& bindings)
{
    std::vector<std::string> lines;
    for (const auto& b : bindings)
        lines.push_back(b.kind + "\t" + b.endpoint + "\t" + b.certhash + "\t" + b.appid + "\t" + b.certstorename);
    return writeStateLines(bindingsFile, lines);
}

bool sameEndpoint(const Binding& a, const Binding& b)
{
    // The kind must match exactly, so ipport and hostnameport with the same text are different
    // endpoints; only the endpoint text ignores case.
    return a.kind == b.kind && equalsNoCase(fromUtf8(a.endpoint), fromUtf8(b.endpoint));
}

} // namespace standins
