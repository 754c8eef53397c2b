#pragma once

// Puts in place of ReplaceFile one that fails with the named error (ERROR_UNABLE_TO_MOVE_REPLACEMENT,
// ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, ERROR_UNABLE_TO_REMOVE_REPLACED, ERROR_ACCESS_DENIED), leaving
// the files where ReplaceFile's documentation says it does, with and without a backup name. With
// holds "replacement" or "replaced" it also holds that file open (the replaced one under its new
// name) until the process ends, as another program might, without sharing its deletion.
// False for an error it does not know.
bool useFailingReplace(const char* errorName, const char* holds);
