#include "ui/Messager.h"

XPtrList& MessagerRegistry() {
    static XPtrList registry(XPtrList::OrderFast);
    return registry;
}

Messager::Messager() : mListeners(XPtrList::OrderFast) {
    MessagerRegistry().Add(this);
    mAccepting = true;
}

Messager::~Messager() {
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
    // The count is read afresh at every step: a listener may unlink itself or others.
    for (int32_t i = 1; i <= mListeners.Count(); ++i) {
        auto* listener = static_cast<Messager*>(mListeners.Fetch(i));
        if (listener != nullptr && listener->mAccepting) {
            listener->HandleMessage(code, data);
        }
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
