// Natural numbers of any size held as the ascending list of the positions of
// their 1-bits, with decimal conversion, comparison, arithmetic and a
// reproducible random decimal generator.
#pragma once

#include "Devedizu/arithmetic.hpp"
#include "Devedizu/bits.hpp"
#include "Devedizu/random.hpp"
