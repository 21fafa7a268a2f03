#include "app/ImageCursor.h"

#include "app/CBitmap.h"
#include "io/FileSpec.h"

void ImageCursor::Open(const CUtilStr& seriesName) {
    mPath.Assign(seriesName);
    mPath.Append(".PGM");
    mNext = 0;
}

bool ImageCursor::ReadNext(CBitmap& image) {
    if (!IsOpen())
        return false;
    FileSpec spec;
    spec.Set(mPath.GetCStr());
    if (!image.ReadPGM(&spec, mNext, &mNext)) {
        Close();
        return false;
    }
    return true;
}
