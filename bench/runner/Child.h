#pragma once

#include "common/UniqueHandle.h"

#include <string>

// Long enough for any run of the bench's child; a run that takes longer has failed.
constexpr DWORD childWaitMs = 60000;

// Starts command hidden, as runCommand starts its children: out and err (inheritable) as its
// standard output and error, no standard input. The process handle, or none if it did not start.
KernelHandle startChild(const std::wstring& command, HANDLE out, HANDLE err);
