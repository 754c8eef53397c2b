/*
 * Marks input/output failures; it adds nothing to VornUtils::Exception but its own type.
 */
#pragma once

#include "vornio/Exception.h"

namespace VornIO {

class IOException : public VornUtils::Exception {
public:
    explicit IOException(std::string message);
};

} // namespace VornIO
