#pragma once

#include "service/ProgramFolder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// service_controller with a command, a service name and any further arguments.
testsupport::RunResult controller(const std::string& command, const std::string& name, const std::string& more = "");

// What service_controller's "config" prints for a registration Halwatch made.
std::string registration(const std::string& displayName, const std::string& commandLine);

// Removes, also after a failure, every service its tests installed, and before the first
// test the leftovers of a run that died half-way.
class ServiceFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void TearDown() override;

    testsupport::RunResult install(const ProgramFolder& folder, const std::string& arguments, const std::string& name);

private:
    std::vector<std::string> installed_;
};
