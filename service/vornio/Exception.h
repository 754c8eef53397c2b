#pragma once

#include <exception>
#include <string>

namespace VornUtils {

// The message is kept for whoever inspects the object; what() stays the standard text.
class Exception : public std::exception {
public:
    explicit Exception(std::string message);
    ~Exception() override;

    std::string message;
};

} // namespace VornUtils
