#pragma once

#include <cstddef>
#include <string>

// How many bytes a reader got from each of the child's streams.
struct StreamSizes {
    std::size_t out = 0;
    std::size_t err = 0;
};

// The plainest reader of a child's two streams, the floor for runCommand's own: two anonymous
// pipes, a thread for each read end, blocking reads until each pipe ends. Runs command, reads
// both streams whole and waits for the child; false if it could not be run or did not end.
bool readPlainly(const std::wstring& command, StreamSizes& got);
