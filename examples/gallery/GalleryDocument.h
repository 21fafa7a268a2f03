#pragma once
// The gallery's printable document: a few pages, each a framed band of bars whose count is the
// page number, drawn into a bitmap and copied onto the printer's page.

#include "ui/Printable.h"

class GalleryDocument : public Printable {
public:
    explicit GalleryDocument(int32_t pages) : mPages(pages) {}
    int32_t GetPageCount() override { return mPages; }
    void PrintPage(int32_t page, int32_t left, int32_t top) override;
    int32_t PagesPrinted() const { return mPrinted; }

private:
    int32_t mPages;
    int32_t mPrinted = 0;
};
