// A shared library of the consumer's own: division of decimal texts, with
// Devedizu inside it.
#pragma once

#include <string>

// The quotient and the remainder of dividend / divisor as "q rest r".
std::string DivideDecimal(const char* dividend, const char* divisor);
