#pragma once

#include "app/CBitmap.h"
#include "util/CUtilStr.h"

#include <cstdint>
#include <memory>

// Reads frame files on the worker thread, so that a read that takes long (a huge plain file, a
// cold 4K frame, a slow disk) never stalls the window. Read hands a frame and a file to the worker
// and waits a short while for it: most reads end within that wait, and the caller goes on as if
// the read had been its own, in the same order of work. A read that takes longer goes on alone;
// the window's loop runs meanwhile, and done(context) is called on the user-interface thread when
// it ends, after which Take gives the frame and the result.
//
// One read at a time. Abandon gives up the read in flight: it is called off (the file's next read
// fails) and its frame freed when it ends, on whatever thread it ends; nothing of it reaches the
// caller. The destructor abandons too. The frame read must not be shared with anything the
// user-interface thread touches while the read runs (its contrast is its own: UseContrast).
class FrameReader {
public:
    using Done = void (*)(void* context);

    FrameReader(Done done, void* context) : mDone(done), mContext(context) {}
    ~FrameReader();
    FrameReader(const FrameReader&) = delete;
    FrameReader& operator=(const FrameReader&) = delete;

    // Reads path into frame, waiting up to waitMs. True when the read is over within it: *read says
    // whether the frame was read, and the frame is back in *frame. False when it goes on (or the
    // worker cannot be had: then the read is made here and true returned).
    bool Read(std::unique_ptr<CBitmap>* frame, const CUtilStr& path, uint32_t waitMs, bool* read);
    // After done: the frame of the read that ended, and whether it was read.
    std::unique_ptr<CBitmap> Take(bool* read);
    // Whether a read goes on (or has ended and waits for Take).
    bool Busy() const { return mJob != nullptr; }
    // The file of the read in flight, empty for none.
    const CUtilStr& Path() const;
    void Abandon();

    struct Job;

    // The worker's part, and the call it queues to the user-interface thread when it is done.
    static uint32_t Run(void* context);
    static void Told(uintptr_t data);

private:
    Done mDone;
    void* mContext;
    // Shared with the worker and with the call queued to this thread, so that whichever lets go
    // of a read last frees it.
    std::shared_ptr<Job> mJob;
};
