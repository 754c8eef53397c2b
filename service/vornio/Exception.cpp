/*
 * Out-of-line constructors and destructor for the two exception types; each moves its message
 * argument into the stored message, so callers may pass temporaries cheaply.
 */
#include "vornio/Exception.h"
#include "vornio/IOException.h"

#include <utility>

namespace VornUtils {

Exception::Exception(std::string message) : std::exception(), message(std::move(message)) {}

Exception::~Exception() = default;

} // namespace VornUtils

namespace VornIO {

IOException::IOException(std::string message) : VornUtils::Exception(std::move(message)) {}

} // namespace VornIO
