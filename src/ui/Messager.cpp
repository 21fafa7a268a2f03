#include "ui/Messager.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The listeners one Send has told: on the stack for the usual few, on the heap beyond.
class ToldListeners {
public:
    bool Contains(const Messager* listener) const {
        const auto* end = mFew.begin() + mCount;
        return std::find(mFew.begin(), end, listener) != end ||
               std::find(mMore.begin(), mMore.end(), listener) != mMore.end();
    }
    void Add(Messager* listener) {
        if (mCount < mFew.size()) {
            mFew[mCount++] = listener;
        } else {
            mMore.push_back(listener);
        }
    }

private:
    std::array<Messager*, 8> mFew{};
    std::size_t mCount = 0;
    std::vector<Messager*> mMore;
};

} // namespace

XPtrList& MessagerRegistry() {
    static XPtrList registry(XPtrList::OrderFast);
    return registry;
}

Messager::Messager() : mListeners(XPtrList::OrderFast) {
    MessagerRegistry().Add(this);
    mAccepting = true;
}

Messager::~Messager() {
    Watch::Forget(mWatches);
    mWatches = nullptr;
    mAccepting = false;
    MessagerRegistry().Remove(this);
    for (int32_t i = 1; i <= mListeners.Count(); ++i) {
        auto* other = static_cast<Messager*>(mListeners.Fetch(i));
        other->mListeners.Remove(this);
    }
}

bool Messager::HandleMessage(int32_t, void*) {
    return false;
}

void Messager::Send(int32_t code, void* data) {
    if (!mSending || code == 0) {
        return;
    }
    // A handler may unlink listeners, link new ones or destroy any of them (a destroyed listener
    // unlinks itself): when the list changed under the walk, the walk starts over and passes the
    // listeners already told. A handler may destroy this object too (it closed the window): then
    // its list is gone and nobody more is told.
    const Watch self(this);
    ToldListeners told;
    for (int32_t i = 1; i <= mListeners.Count();) {
        auto* listener = static_cast<Messager*>(mListeners.Fetch(i));
        if (listener == nullptr || !listener->mAccepting || told.Contains(listener)) {
            ++i;
            continue;
        }
        const int32_t count = mListeners.Count();
        told.Add(listener);
        listener->HandleMessage(code, data);
        if (!self.Alive()) {
            return;
        }
        const bool unchanged = mListeners.Count() == count && mListeners.Fetch(i) == listener;
        i = unchanged ? i + 1 : 1;
    }
}

void Messager::Link(Messager* a, Messager* b) {
    if (a == nullptr || b == nullptr || a->mListeners.FindIndex(b) != 0) {
        return;
    }
    a->mListeners.Add(b);
    if (a != b) {
        b->mListeners.Add(a);
    }
}

void Messager::Unlink(Messager* a, Messager* b) {
    if (a == nullptr || b == nullptr) {
        return;
    }
    a->mListeners.Remove(b);
    b->mListeners.Remove(a);
}
