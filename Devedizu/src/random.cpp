#include "Devedizu/random.hpp"
