/*
 * Finds an image inside one file by reading forward and keeping in mStarts the position each read
 * reports as its end, which is where the next image starts.
 */
#include "app/ImageCursor.h"

#include "app/CBitmap.h"
#include "app/SeriesNaming.h"
#include "io/FileSpec.h"

void ImageCursor::Open(const CUtilStr& seriesName) {
    mPath = PgmPath(seriesName);
    mStarts.assign(1, 0);
    mOpen = true;
}

void ImageCursor::Close() {
    mOpen = false;
    mStarts.clear();
}

bool ImageCursor::Read(int32_t k, CBitmap& image) {
    if (!mOpen || k < 1)
        return false;
    FileSpec spec;
    spec.Set(mPath.GetCStr());
    const auto index = static_cast<std::size_t>(k);
    // The images before k that were never read are read to find where k starts.
    while (mStarts.size() < index) {
        int32_t next = 0;
        if (!image.ReadPGM(&spec, mStarts.back(), &next))
            return false;
        mStarts.push_back(next);
    }
    int32_t next = 0;
    if (!image.ReadPGM(&spec, mStarts[index - 1], &next))
        return false;
    // Only the first read of image k adds its end: after Open, k = 3 leaves four entries, and
    // reading 2 again adds none.
    if (mStarts.size() == index)
        mStarts.push_back(next);
    return true;
}
