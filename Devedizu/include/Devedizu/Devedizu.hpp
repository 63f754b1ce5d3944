// Natural numbers of any size held as the ascending list of the positions of
// their 1-bits, with decimal, hex and binary conversion, comparison,
// arithmetic, powers, shifts, the bitwise and one-bit operations, checked
// conversions, the value type natural that C++ operators are written with, a
// reproducible random decimal generator and the version.
#pragma once

#include "Devedizu/arithmetic.hpp"
#include "Devedizu/bits.hpp"
#include "Devedizu/bitwise.hpp"
#include "Devedizu/compare.hpp"
#include "Devedizu/convert.hpp"
#include "Devedizu/decimal.hpp"
#include "Devedizu/hex_binary_text.hpp"
#include "Devedizu/integers.hpp"
#include "Devedizu/multiply.hpp"
#include "Devedizu/natural.hpp"
#include "Devedizu/one_bit.hpp"
#include "Devedizu/power.hpp"
#include "Devedizu/random.hpp"
#include "Devedizu/shift.hpp"
#include "Devedizu/stopwatch.hpp"
#include "Devedizu/storage.hpp"
#include "Devedizu/verdict.hpp"
#include "Devedizu/version.hpp"
