#include "app/FrameReader.h"

#include "io/FileSpec.h"
#include "platform/win32/Work.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

// What the worker and the user-interface thread share about one read. The frame, the path and the
// result belong to the worker until it sets finished, and to the user-interface thread after;
// finished, waiting and abandoned are only touched under the mutex; owner is the user-interface
// thread's alone.
struct FrameReader::Job {
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
    bool waiting = false;   // the user-interface thread waits for it in Read, and takes it itself
    bool abandoned = false; // nobody wants it any more
    std::atomic<bool> cancel{false};
    std::unique_ptr<CBitmap> frame;
    CUtilStr path;
    bool read = false;
    win32::HANDLE interfaceThread = nullptr;
    FrameReader* owner = nullptr;
};

namespace {

using JobHold = std::shared_ptr<FrameReader::Job>;

} // namespace

uint32_t FrameReader::Run(void* context) {
    const std::unique_ptr<JobHold> hold(static_cast<JobHold*>(context));
    Job& job = **hold;
    FileSpec spec;
    spec.Set(job.path.GetCStr());
    job.frame->SetCancel(&job.cancel);
    job.read = job.frame->ReadPGM(&spec);
    job.frame->SetCancel(nullptr);
    bool tell = false;
    {
        const std::lock_guard<std::mutex> lock(job.mutex);
        job.finished = true;
        tell = !job.waiting && !job.abandoned;
        job.ended.notify_one();
    }
    if (tell) {
        auto* told = new JobHold(*hold);
        if (win32::QueueUserAPC(&FrameReader::Told, job.interfaceThread,
                                reinterpret_cast<uintptr_t>(told)) == 0)
            delete told; // no application to tell any more: it is ending
    }
    return 0;
}

void FrameReader::Told(uintptr_t data) {
    const std::unique_ptr<JobHold> hold(reinterpret_cast<JobHold*>(data));
    // Abandoned after the worker told of it: nothing of it reaches anybody.
    FrameReader* owner = (*hold)->owner;
    if (owner != nullptr && owner->mJob == *hold)
        owner->mDone(owner->mContext);
}

FrameReader::~FrameReader() {
    Abandon();
}

bool FrameReader::Read(std::unique_ptr<CBitmap>* frame, const CUtilStr& path, uint32_t waitMs,
                       bool* read) {
    Abandon();
    auto job = std::make_shared<Job>();
    job->frame = std::move(*frame);
    job->path.Assign(path);
    job->interfaceThread = win32::GetCurrentThread();
    job->waiting = true;
    auto* hold = new JobHold(job);
    if (!win32::QueueUserWorkItem(&FrameReader::Run, hold, 0)) {
        delete hold;
        // No worker: the read is made here, as it always was.
        FileSpec spec;
        spec.Set(path.GetCStr());
        *read = job->frame->ReadPGM(&spec);
        *frame = std::move(job->frame);
        return true;
    }
    bool finished = false;
    {
        std::unique_lock<std::mutex> lock(job->mutex);
        finished = job->ended.wait_for(lock, std::chrono::milliseconds(waitMs),
                                       [&job] { return job->finished; });
        job->waiting = finished;
    }
    if (finished) {
        *read = job->read;
        *frame = std::move(job->frame);
        return true;
    }
    // It goes on alone: the worker tells this thread when it ends.
    job->owner = this;
    mJob = std::move(job);
    return false;
}

std::unique_ptr<CBitmap> FrameReader::Take(bool* read) {
    *read = false;
    if (mJob == nullptr)
        return nullptr;
    const std::shared_ptr<Job> job = std::move(mJob);
    job->owner = nullptr;
    const std::lock_guard<std::mutex> lock(job->mutex);
    if (!job->finished)
        return nullptr; // not asked for before done: it is the worker's still
    *read = job->read;
    return std::move(job->frame);
}

const CUtilStr& FrameReader::Path() const {
    static const CUtilStr none;
    return mJob != nullptr ? mJob->path : none;
}

void FrameReader::Abandon() {
    if (mJob == nullptr)
        return;
    const std::shared_ptr<Job> job = std::move(mJob);
    job->owner = nullptr;
    job->cancel.store(true, std::memory_order_relaxed);
    const std::lock_guard<std::mutex> lock(job->mutex);
    job->abandoned = true;
}
