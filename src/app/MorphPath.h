#pragma once

// A heap block that the object owns and frees when it goes. Nothing in the viewer makes one yet;
// it is kept for the animation paths that are to come.
//
// Kept on purpose: the class is built into tv_app and used by nothing. Do not remove it as dead
// code; the viewer's later animation paths are to hold their blocks in it.
class MorphPath {
public:
    MorphPath() = default;
    // Takes block, which must come from operator new[] (or be null).
    explicit MorphPath(unsigned char* block) : mBlock(block) {}
    virtual ~MorphPath();
    MorphPath(const MorphPath&) = delete;
    MorphPath& operator=(const MorphPath&) = delete;

    unsigned char* Block() const { return mBlock; }

private:
    unsigned char* mBlock = nullptr;
};
