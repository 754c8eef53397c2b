// netsh.exe for this machine: "http add|delete|show sslcert", with HTTP.sys's SSL bindings kept
// in the stand-ins' state directory and netsh's own messages.
#include "Endpoint.h"
#include "Help.h"
#include "SslCert.h"
#include "common/Files.h"
#include "common/Text.h"

#include <map>

namespace {

using standins::Binding;
using standins::equalsNoCase;
using standins::Verb;

// parseParameters stores each key under its spelling here, so later lookups by these literals work
// however the user cased the key.
const wchar_t* const endpointKeys[] = {L"ipport", L"hostnameport"};
const wchar_t* const addOnlyKeys[] = {L"certhash", L"appid", L"certstorename"};

// "help" is accepted in any case; the three question-mark forms must match exactly.
bool isHelp(const std::wstring& argument)
{
    return equalsNoCase(argument, L"help") || argument == L"?" || argument == L"/?" || argument == L"-?";
}

// Joins every argument after the program name with single spaces. For example, "foo bar" prints
// "The following command was not found: foo bar."
int commandNotFound(int argc, wchar_t** argv)
{
    std::wstring command;
    for (int i = 1; i < argc; ++i)
        command += (i > 1 ? L" " : L"") + std::wstring(argv[i]);
    standins::writeStdout("The following command was not found: " + standins::toUtf8(command) + ".\r\n");
    return 1;
}

// "key=value" with a key the verb takes, each once; keys in any case, as netsh takes them.
bool parseParameters(Verb verb, int first, int argc, wchar_t** argv, std::map<std::wstring, std::string>& parameters)
{
    for (int i = first; i < argc; ++i) {
        std::wstring argument = argv[i];
        size_t equals = argument.find(L'=');
        // Tabs and line breaks are refused because they would break a saved binding's line or
        // fields.
        if (equals == std::wstring::npos || argument.find_first_of(L"\t\r\n") != std::wstring::npos)
            return false;
        std::wstring key = argument.substr(0, equals);
        const wchar_t* known = nullptr;
        // After both loops, known holds the listed spelling of a matching key, or nullptr if there
        // is none. The add-only keys count only for add, so "certhash=x" on delete is a syntax
        // error.
        for (const wchar_t* candidate : endpointKeys)
            known = equalsNoCase(key, candidate) ? candidate : known;
        for (const wchar_t* candidate : addOnlyKeys)
            known = verb == Verb::Add && equalsNoCase(key, candidate) ? candidate : known;
        // emplace fails when the same key appears twice in any case, as in "IPPORT=a ipport=b",
        // and that is refused.
        if (!known || !parameters.emplace(known, standins::toUtf8(argument.substr(equals + 1))).second)
            return false;
    }
    return true;
}

// Exactly one endpoint, with a value.
bool endpointOf(const std::map<std::wstring, std::string>& parameters, Binding& binding)
{
    // Both endpoint keys, neither, or an empty value such as "ipport=" all fail the check below.
    int found = 0;
    for (const wchar_t* key : endpointKeys) {
        auto it = parameters.find(key);
        if (it == parameters.end())
            continue;
        ++found;
        // The kind is the listed key, "ipport" or "hostnameport", which are the strings that
        // Endpoint and SslCert compare against.
        binding.kind = standins::toUtf8(key);
        binding.endpoint = it->second;
    }
    return found == 1 && !binding.endpoint.empty();
}

std::string valueOf(const std::map<std::wstring, std::string>& parameters, const wchar_t* key)
{
    auto it = parameters.find(key);
    // An absent key yields an empty string, the same as "key=" with no value.
    return it == parameters.end() ? std::string() : it->second;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    // At least "http <verb> sslcert" is required, with each of those words in any case.
    if (argc < 4 || !equalsNoCase(argv[1], L"http") || !equalsNoCase(argv[3], L"sslcert"))
        return commandNotFound(argc, argv);
    Verb verb;
    if (equalsNoCase(argv[2], L"add"))
        verb = Verb::Add;
    else if (equalsNoCase(argv[2], L"delete"))
        verb = Verb::Delete;
    else if (equalsNoCase(argv[2], L"show"))
        verb = Verb::Show;
    else
        return commandNotFound(argc, argv);

    // Help only counts as the sole argument after sslcert; "help" among other arguments fails
    // parsing because it has no "=".
    if (argc == 5 && isHelp(argv[4]))
        return standins::printHelp(verb);
    std::map<std::wstring, std::string> parameters;
    if (!parseParameters(verb, 4, argc, argv, parameters))
        return standins::printSyntaxError(verb);

    Binding binding;
    // Only show may omit the endpoint; with no parameters it lists every binding.
    if (verb == Verb::Show && parameters.empty())
        return standins::showSslCert(nullptr);
    // Missing or doubled endpoints are syntax errors; a badly formed value is then refused as an
    // incorrect parameter.
    if (!endpointOf(parameters, binding))
        return standins::printSyntaxError(verb);
    if (!standins::wellFormedEndpoint(binding))
        return standins::refuseParameter();
    if (verb == Verb::Show)
        return standins::showSslCert(&binding);
    if (verb == Verb::Delete)
        return standins::deleteSslCert(binding);

    binding.certhash = valueOf(parameters, L"certhash");
    binding.appid = valueOf(parameters, L"appid");
    binding.certstorename = valueOf(parameters, L"certstorename");
    // appid is checked after the endpoint, so a bad endpoint with no appid reports an incorrect
    // parameter, not a syntax error.
    if (binding.appid.empty())
        return standins::printSyntaxError(verb);
    return standins::addSslCert(binding);
}
