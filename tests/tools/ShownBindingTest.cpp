/*
 * Tests readShownBinding on text as "netsh http show sslcert" prints it. The cases expect the
 * values to be picked out by their form, a 40-digit hex hash and a braced GUID, whatever the
 * language of the labels. The store name is expected to be the value after the application ID, and
 * the case of the letters is kept. Text with no binding, or with a hash or application ID not of
 * that form, is expected to give no binding at all.
 */
#include "tools/halbind/ShownBinding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The heading printed before the bindings holds no value of either form, and the cases that start
// with it expect it to be passed over.
const wchar_t* const heading = L"\r\nSSL Certificate bindings:\r\n-------------------------\r\n\r\n";

// The settings after the store name, as Windows shows them; they never hold a hash or GUID.
const wchar_t* const settings = L"    Verify Client Certificate Revocation : Enabled\r\n"
                                L"    Usage Check                  : Enabled\r\n"
                                L"    Ctl Identifier               : (null)\r\n"
                                L"    Negotiate Client Certificate : Disabled\r\n\r\n";

TEST(ShownBinding, ValuesAreToldByTheirFormNotTheirLabels)
{
    // Fields left out of a case default to empty, which the no-binding cases rely on. The LF case
    // has lines split on bare line feeds and a store name with no line end after it. A case with
    // nothing after the application ID still gives a binding, with an empty store name.
    struct Case {
        const char* name;
        std::wstring shown;
        bool read;
        const wchar_t* certhash = L"";
        const wchar_t* appid = L"";
        const wchar_t* certstorename = L"";
    } cases[] = {
        {"English, IP form",
         std::wstring(heading) + L"    IP:port                      : 0.0.0.0:443\r\n"
                                 L"    Certificate Hash             : e0307ec6ffa0a492a8303ab1fb00fe6b2f69ad96\r\n"
                                 L"    Application ID               : {a0a492a8-4455-6677-8899-e0307ec6ffa0}\r\n"
                                 L"    Certificate Store Name       : (null)\r\n" +
             settings,
         true, L"e0307ec6ffa0a492a8303ab1fb00fe6b2f69ad96", L"{a0a492a8-4455-6677-8899-e0307ec6ffa0}", L"(null)"},
        {"German, host-name form",
         std::wstring(L"\r\nSSL-Zertifikatbindungen:\r\n-------------------------\r\n\r\n") +
             L"    Hostname:Port                : www.example.test:443\r\n"
             L"    Zertifikathash               : E0307EC6FFA0A492A8303AB1FB00FE6B2F69AD96\r\n"
             L"    Anwendungs-ID                : {A0A492A8-4455-6677-8899-E0307EC6FFA0}\r\n"
             L"    Zertifikatspeichername       : My\r\n" +
             settings,
         true, L"E0307EC6FFA0A492A8303AB1FB00FE6B2F69AD96", L"{A0A492A8-4455-6677-8899-E0307EC6FFA0}", L"My"},
        {"LF line ends, store name last", L"  IP:port : 10.0.0.1:8443\n  Hash : 0123456789abcdef0123456789abcdef01234567\n"
                                          L"  App : {00112233-4455-6677-8899-aabbccddeeff}\n  Store : WebHosting",
         true, L"0123456789abcdef0123456789abcdef01234567", L"{00112233-4455-6677-8899-aabbccddeeff}", L"WebHosting"},
        {"nothing after the application id",
         L"    Certificate Hash             : 0123456789abcdef0123456789abcdef01234567\r\n"
         L"    Application ID               : {00112233-4455-6677-8899-aabbccddeeff}",
         true, L"0123456789abcdef0123456789abcdef01234567", L"{00112233-4455-6677-8899-aabbccddeeff}", L""},
        {"no binding", std::wstring(heading) + L"The system cannot find the file specified.\r\n\r\n", false},
        {"application id not a GUID",
         std::wstring(heading) + L"    IP:port                      : 0.0.0.0:443\r\n"
                                 L"    Certificate Hash             : e0307ec6ffa0a492a8303ab1fb00fe6b2f69ad96\r\n"
                                 L"    Application ID               : {x}\r\n"
                                 L"    Certificate Store Name       : (null)\r\n" +
             settings,
         false},
        {"hash of 39 digits",
         std::wstring(heading) + L"    Certificate Hash             : e0307ec6ffa0a492a8303ab1fb00fe6b2f69ad9\r\n"
                                 L"    Application ID               : {a0a492a8-4455-6677-8899-e0307ec6ffa0}\r\n"
                                 L"    Certificate Store Name       : (null)\r\n",
         false},
        {"GUID without braces",
         std::wstring(heading) + L"    Certificate Hash             : e0307ec6ffa0a492a8303ab1fb00fe6b2f69ad96\r\n"
                                 L"    Application ID               : a0a492a8-4455-6677-8899-e0307ec6ffa0\r\n"
                                 L"    Certificate Store Name       : (null)\r\n",
         false},
    };
    // SCOPED_TRACE adds the case name to every failure below. ASSERT_EQ ends the test when
    // presence differs, so binding-> is only reached when a binding was read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<ShownBinding> binding = readShownBinding(c.shown.c_str());
        ASSERT_EQ(binding.has_value(), c.read);
        if (!c.read)
            continue;
        // Values come back as printed: upper- and lower-case hex and GUIDs are both kept, and a
        // store shown as (null) is the text (null), not an empty string.
        EXPECT_EQ(std::wstring(binding->certhash.GetString()), c.certhash);
        EXPECT_EQ(std::wstring(binding->appid.GetString()), c.appid);
        EXPECT_EQ(std::wstring(binding->certstorename.GetString()), c.certstorename);
    }
}

} // namespace
