// The thread's kept storage, and the public calls that measure and give it back.
#include "workspace.hpp"

#include "Devedizu/bits.hpp"

namespace Devedizu {

thread_local workspace::arrays workspace::kept;

std::size_t KeptStorage() {
  return workspace::Bytes();
}

void GiveBackStorage() {
  workspace::GiveBack();
}

}  // namespace Devedizu
