// The public calls on a thread's kept storage.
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
