// A shared library of the consumer's own: division of decimal texts, with
// Devedizu inside it.
#pragma once

#include <string>

// The quotient and the remainder of dividend / divisor as "q rest r". A text
// that is not a decimal number throws std::invalid_argument, whose message
// names it and says where it goes wrong.
std::string DivideDecimal(const char* dividend, const char* divisor);
