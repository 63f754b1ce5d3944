#include "Devedizu/bits.hpp"
