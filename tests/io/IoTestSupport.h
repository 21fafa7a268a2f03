#pragma once

// Helpers shared by the stream tests: a fresh folder per test, whole-file reads and writes, the
// count of open descriptors, and an input stream over bytes in memory.

#include "io/CTvIStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace iotest {

class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/io_test_XXXXXX";
        if (mkdtemp(tmpl) != nullptr) {
            mPath = tmpl;
        }
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    std::string Path(const std::string& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline int CountOpenFds() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        ++n;
    }
    return n;
}

inline std::string ErrStr(const CTvErr& err) {
    CUtilStr s;
    err.GetErrStr(&s);
    return std::string(s.GetCStr(), s.Length());
}

inline std::string Str(const CUtilStr& s) {
    return std::string(s.GetCStr(), s.Length());
}

// An input stream whose source is a byte string; it counts the FillBlock calls.
class MemIStream : public CTvIStream {
public:
    MemIStream(std::string bytes, uint16_t fillSize)
        : CTvIStream(fillSize), mBytes(std::move(bytes)) {}
    void FillBlock(int32_t pos, void* dest, int32_t* count) override {
        ++mFills;
        int64_t n = 0;
        if (pos >= 0 && static_cast<std::size_t>(pos) < mBytes.size()) {
            n = std::min<int64_t>(*count, static_cast<int64_t>(mBytes.size()) - pos);
            std::memcpy(dest, mBytes.data() + pos, static_cast<std::size_t>(n));
        }
        *count = static_cast<int32_t>(n);
    }
    int32_t Pos() const { return mPos; }
    int mFills = 0;

private:
    std::string mBytes;
};

} // namespace iotest
