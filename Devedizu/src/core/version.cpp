// The version of the library as it was built, for the program it is linked
// into.
#include "Devedizu/version.hpp"

namespace Devedizu {

version LinkedVersion() {
  return {DEVEDIZU_VERSION_MAJOR, DEVEDIZU_VERSION_MINOR, DEVEDIZU_VERSION_PATCH};
}

}  // namespace Devedizu
