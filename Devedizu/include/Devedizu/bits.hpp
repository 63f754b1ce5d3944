// The number type and the routines it is first used with: its decimal
// conversions, its comparisons and copy, the working storage the routines
// keep, and the stopwatch that times the conversions, each in a header of its
// own. Including this one includes them all.
#pragma once

#include "Devedizu/compare.hpp"
#include "Devedizu/decimal.hpp"
#include "Devedizu/integers.hpp"
#include "Devedizu/stopwatch.hpp"
#include "Devedizu/storage.hpp"
