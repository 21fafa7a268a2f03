#pragma once

// Receives command codes (HandleMessage) and broadcasts codes to its listeners (Send).
//
// Links are mutual: when B is among A's listeners, A is among B's. Link makes both halves; the
// destructor of either side removes itself from the other's list. The listener list owns nothing.
//
// Every Messager stands in MessagerRegistry from construction to destruction. A Messager accepts
// broadcasts and window commands while mAccepting is set (from construction on, unless its owner
// clears it); Send does nothing while mSending is clear or for code 0.
//
// The destructor is not virtual: a Messager is destroyed as part of the object that mixes it in,
// never through a Messager pointer.
//
// A listener may destroy anything while it is told, the sender included (a handler that closes the
// window takes every object of the window with it). Send notices when its sender goes and tells
// nobody more; a caller that has more to do after Send watches itself (Watch) and stops when it has
// gone.

#include "platform/kit/ZafWatch.h"
#include "util/XPtrList.h"

#include <cstdint>

class Messager {
public:
    Messager();
    ~Messager();
    Messager(const Messager&) = delete;
    Messager& operator=(const Messager&) = delete;

    // True when the code was handled. The default handles nothing.
    virtual bool HandleMessage(int32_t code, void* data);

    // Calls HandleMessage of every accepting listener, in list order; results are ignored. Each
    // listener still linked is told once, however the handlers change the list; Send stops once a
    // handler destroyed this object.
    void Send(int32_t code, void* data);
    void StartAccepting() { mAccepting = true; }
    void StopAccepting() { mAccepting = false; }
    bool IsAccepting() const { return mAccepting; }

    // Makes a and b listen to each other (nothing when they already do, or either is null).
    static void Link(Messager* a, Messager* b);
    // Removes both halves of the link.
    static void Unlink(Messager* a, Messager* b);

    // Tells whether a Messager still exists after a call that may have destroyed it.
    using Watch = ZafWatch<Messager>;

    XPtrList mListeners;
    bool mAccepting = true;
    bool mSending = true;

private:
    // The watches on this object, most recent first; the destructor clears each.
    friend class ZafWatch<Messager>;
    Watch* mWatches = nullptr;
};

// Every live Messager, in OrderFast order; made on first use. Nothing in the system reads it.
XPtrList& MessagerRegistry();
