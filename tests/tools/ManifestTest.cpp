/*
 * Loads each tool's executable as a data file and checks that its embedded manifest asks to run as
 * invoker without UI access and declares DPI awareness.
 */
#include "support/TestSupport.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

using namespace testsupport;

namespace {

// Returns the bytes of resource type 24 (RT_MANIFEST) with ID 1, or an empty string when the image
// cannot be loaded or holds no such resource, so the checks below fail and print what was found.
std::string embeddedManifest(const std::string& program)
{
    HMODULE image = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!image)
        return "";
    std::string text;
    if (HRSRC found = FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        const char* bytes = static_cast<const char*>(LockResource(LoadResource(image, found)));
        text.assign(bytes, SizeofResource(image, found));
    }
    // Freed only after the bytes are copied into text, since the locked resource lives inside the
    // loaded image.
    FreeLibrary(image);
    return text;
}

TEST(ToolManifest, AsInvokerWithoutUiAccessAndDpiAware)
{
    for (const char* program : {"Halbind.exe", "Halmail.exe"}) {
        std::string manifest = embeddedManifest(programDirectory() + program);
        EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"),
                  std::string::npos)
            << program << ": " << manifest;
        EXPECT_NE(manifest.find(">true</dpiAware>"), std::string::npos) << program;
    }
}

} // namespace
