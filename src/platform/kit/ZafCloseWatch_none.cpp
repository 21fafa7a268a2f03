#include "platform/kit/ZafCloseWatch.h"

namespace zafpeer {

// Without X there is no server whose close requests Qt could drop before the kit sees them.
void InstallCloseWatch() {}

} // namespace zafpeer
