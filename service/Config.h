#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What one schedule pass reads from certs.conf.
struct PassConfig {
    std::int32_t intv = 0;
    std::vector<std::string> certs;
    std::string clientid = "default";
    std::string reload;
    int longLines = 0; // lines beyond 1023 characters, skipped whole
};

// A shorter "intv" stops every pass.
constexpr std::int32_t minimumInterval = 5;

// A clock set back behind lastRun makes the difference negative: not due.
bool intervalPassed(std::int64_t passTime, std::int64_t lastRun, std::int32_t intv);

// The whole file, in one read of it. False when it cannot be opened or read.
bool readConfigFile(const std::string& path, std::string& bytes);

// True for bytes that begin with a UTF-16 byte-order mark, either way round: not lines of text.
bool isUtf16(const std::string& bytes);

// Reads the file's bytes into config, after a UTF-8 byte-order mark where it begins with one.
// False when an "intv" line is below the minimum or not yet due: the pass ends there, the lines
// after it unread.
bool parsePassConfig(const std::string& bytes, std::int64_t passTime, std::int64_t lastRun, PassConfig& config);

// The lines beyond 1023 characters, all of them.
int countLongLines(const std::string& bytes);
