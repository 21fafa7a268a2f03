#include "app/MorphPath.h"

MorphPath::~MorphPath() {
    delete[] mBlock;
}
