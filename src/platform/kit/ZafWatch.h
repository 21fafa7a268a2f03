#pragma once

// Tells whether an object still exists after a call that may have destroyed it (a handler that
// closed its window takes every object of the window with it). Made on the stack before the call
// and asked after it; it never touches the object once it has gone.
//
// The watched class T keeps the watches on it, most recent first, in a member
// `ZafWatch<T>* mWatches` (befriending ZafWatch<T>), and its destructor calls Forget(mWatches)
// so that each of them learns that the object has gone.
template <class T> class ZafWatch {
public:
    explicit ZafWatch(T* watched) : mWatched(watched) {
        if (mWatched != nullptr) {
            mNext = mWatched->mWatches;
            mWatched->mWatches = this;
        }
    }
    ~ZafWatch() {
        if (mWatched == nullptr) {
            return;
        }
        for (ZafWatch** link = &mWatched->mWatches; *link != nullptr; link = &(*link)->mNext) {
            if (*link == this) {
                *link = mNext;
                return;
            }
        }
    }
    ZafWatch(const ZafWatch&) = delete;
    ZafWatch& operator=(const ZafWatch&) = delete;

    bool Alive() const { return mWatched != nullptr; }

    // For the watched object's destructor: every watch from first on is told that it has gone.
    static void Forget(ZafWatch* first) {
        for (ZafWatch* watch = first; watch != nullptr; watch = watch->mNext) {
            watch->mWatched = nullptr;
        }
    }

private:
    T* mWatched;
    ZafWatch* mNext = nullptr;
};
