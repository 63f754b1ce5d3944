// The addition's two steps done one entry at a time, the plain reference
// that the merge and carry paths are checked against, and the general path's
// subtraction and division on any arrays built on them.
#pragma once

#include "Devedizu/integers.hpp"

namespace onebyone {

// The merge, one entry a step: the smaller of the two heads, a's on a tie,
// each entry taken marked used with a sentinel above both lists.
Devedizu::integers Merge(Devedizu::integers a, Devedizu::integers b);

// The carry pass over a merged list, one entry a step.
Devedizu::integers Carry(const Devedizu::integers& merged);

// |a - b| on any arrays as the general path makes it: the larger by the
// comparison from the top entries down, the smaller's complement walked one
// position a step from its first entry to the larger's last, then the
// complement plus that first entry and the larger plus that sum, each by
// Merge and Carry, the sum's last entry dropped. On arrays that break the
// invariant it gives what the library gives where the larger's last entry
// is its largest and its falls and repeats lie where both inputs of its
// addition still have entries: the library passes the runs that one input
// alone makes at the start and at the end of a merge through as they stand.
Devedizu::integers Subtract(const Devedizu::integers& a, const Devedizu::integers& b);

// The long division on any arrays as the general path makes it, for arrays
// whose entries stay within 32 bits lined up: while the remainder is not
// below b and the quotient has fewer bits than a's last entry less b's
// plus 1, b lined up under the remainder's last entry, one position lower
// when it is above the remainder, and subtracted by Subtract; the shifts,
// reversed, are the quotient. Where Subtract gives what the library gives
// at every step, this gives what DivideBits gives.
void Divide(const Devedizu::integers& a, const Devedizu::integers& b, Devedizu::integers& quotient,
            Devedizu::integers& remainder);

}  // namespace onebyone
