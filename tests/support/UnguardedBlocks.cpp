#include "tests/support/GuardedBlocks.h"

namespace kmfm::test {

bool BlocksAreGuarded()
{
    return false;
}

} // namespace kmfm::test
