#include "Devedizu/arithmetic.hpp"
