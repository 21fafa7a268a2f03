#include "app/PgmWriter.h"

#include "app/CBitmap.h"
#include "io/CTvErr.h"
#include "io/CTvIOFile.h"
#include "io/FileSpec.h"
#include "platform/win32/Files.h"

namespace {

// Bytes a raster of this size and depth takes; -1 when no P5 file that the 32-bit stream
// positions can write has it.
int64_t RasterBytes(int32_t width, int32_t height, int32_t maximum) {
    if (width < 1 || height < 1 || maximum < 1 || maximum > 0xFFFF)
        return -1;
    const int64_t bytes = int64_t{width} * height * (maximum > 255 ? 2 : 1);
    // The header takes at most 30 bytes; the whole file must stay below 2 GiB.
    return bytes > 0x7FFFFFFF - 64 ? -1 : bytes;
}

} // namespace

bool PgmWriter::Write(const char* path, int32_t width, int32_t height, int32_t maximum,
                      const uint8_t* raster, std::size_t rowBytes) {
    mError = 0;
    mOSError = 0;
    const int64_t bytes = RasterBytes(width, height, maximum);
    if (bytes < 0 || raster == nullptr || path == nullptr || *path == '\0') {
        mError = kErrCorrupt;
        return false;
    }
    CUtilStr header("P5\n");
    header.AppendNum(width);
    header.Append(" ");
    header.AppendNum(height);
    header.Append("\n");
    header.AppendNum(maximum);
    header.Append("\n");

    CUtilStr partial(path);
    partial.Append(".saving");
    FileSpec spec;
    spec.Set(partial.GetCStr());
    bool opened = false;
    {
        CTvIOFile file;
        // A partial file that an earlier failure could not remove is started afresh.
        file.SetEraseOnOpen(true);
        file.Open(&spec);
        opened = file.NoErr();
        if (opened) {
            file.PutBytes(header.GetCStr(), header.Length());
            const std::size_t line =
                static_cast<std::size_t>(bytes) / static_cast<uint32_t>(height);
            if (rowBytes == 0 || rowBytes == line)
                file.PutBytes(raster, static_cast<uint32_t>(bytes));
            else
                for (int32_t y = 0; y < height; ++y)
                    file.PutBytes(raster + std::size_t{static_cast<uint32_t>(y)} * rowBytes,
                                  static_cast<uint32_t>(line));
            file.Close();
        }
        mError = file.GetErr();
        mOSError = file.GetOSErr();
    }
    if (mError == 0 &&
        win32::MoveFileExA(partial.GetCStr(), path, win32::MOVEFILE_REPLACE_EXISTING) == 0) {
        mError = kErrWriteFailed;
        mOSError = static_cast<int16_t>(win32::GetLastError() & 0xFFFFu);
    }
    if (mError != 0) {
        if (opened)
            spec.Delete();
        return false;
    }
    return true;
}

bool PgmWriter::Write(const char* path, const CBitmap& image) {
    // The file's own raster, never the grays a window or a stretch made of it.
    std::size_t rowBytes = 0;
    const uint8_t* raw = image.RawSamples(&rowBytes);
    return Write(path, image.Width(), image.Height(), image.MaxValue(), raw, rowBytes);
}

void PgmWriter::ErrorText(CUtilStr* out) const {
    if (out == nullptr)
        return;
    out->Append(mOSError != 0 ? CTvErr::OSText(mOSError) : CTvErr::CodeText(mError));
    out->Append(" (");
    out->AppendNum(mOSError != 0 ? mOSError : mError);
    out->Append(")");
}

CUtilStr SavedFrameName(const CUtilStr& targetPrefix, const SeriesNumbering& source,
                        int32_t number) {
    SeriesNumbering saved = source;
    saved.prefix = targetPrefix;
    CUtilStr name = FrameName(saved, number);
    name.Append(".pgm");
    return name;
}
