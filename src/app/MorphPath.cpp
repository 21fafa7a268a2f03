#include "app/MorphPath.h"

// Built and unused on purpose (see MorphPath.h).

MorphPath::~MorphPath() {
    delete[] mBlock;
}
