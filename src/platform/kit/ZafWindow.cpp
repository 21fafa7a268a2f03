#include "platform/kit/ZafWindow.h"

#include "platform/kit/ZafButton.h"
#include "platform/kit/ZafEventManager.h"
#include "platform/kit/ZafGeometryManager.h"
#include "platform/kit/ZafPeer.h"
#include "platform/kit/ZafWindowManager.h"

#include <algorithm>

ZafWindow::ZafWindow(int32_t left, int32_t top, int32_t width, int32_t height)
    : ZafWindowObject(left, top, width, height, nullptr) {
    Init();
}

ZafWindow::ZafWindow(int32_t left, int32_t top, int32_t width, int32_t height, QWidget* peer)
    : ZafWindowObject(left, top, width, height, peer) {
    Init();
}

void ZafWindow::Init() {
    if (Peer() == nullptr) {
        // The peer needs the finished window pointer, so the window makes it here rather than
        // handing it to the base.
        auto* peer = new ZafWindowPeer(this);
        peer->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        peer->hide();
        AdoptPeer(peer);
    }
    SetNoncurrent(false);
    SetRegion(Region());
}

ZafWindow::~ZafWindow() {
    zafpeer::TeardownScope quiet;
    ZafWindowManager::Instance()->Forget(this);
    mCurrent = nullptr;
    mDefaultButton = nullptr;
    while (!mChildren.empty()) {
        ZafWindowObject* child = mChildren.back();
        mChildren.pop_back();
        child->mParent = nullptr;
        delete child;
    }
}

void ZafWindow::Add(ZafWindowObject* child) {
    if (child == nullptr || child->mParent != nullptr || child == this) {
        return;
    }
    mChildren.push_back(child);
    child->Attach(this);
}

void ZafWindow::Subtract(ZafWindowObject* child) {
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end()) {
        return;
    }
    if (mCurrent == child) {
        SetCurrent(nullptr);
    }
    Unlist(it);
    child->Attach(nullptr);
}

void ZafWindow::Release(ZafWindowObject* child) {
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end()) {
        return;
    }
    if (mCurrent == child) {
        mCurrent = nullptr;
    }
    Unlist(it);
    child->mParent = nullptr;
}

void ZafWindow::Unlist(std::vector<ZafWindowObject*>::iterator it) {
    ZafWindowObject* child = *it;
    if (mDefaultButton == child) {
        mDefaultButton = nullptr;
    }
    mChildren.erase(it);
    for (ZafWindowObject* other : mChildren) {
        if (auto* geometry = dynamic_cast<ZafGeometryManager*>(other)) {
            geometry->Forget(child);
        }
    }
}

ZafWindowObject* ZafWindow::Child(int32_t index) const {
    if (index < 0 || index >= ChildCount()) {
        return nullptr;
    }
    return mChildren[static_cast<std::size_t>(index)];
}

void ZafWindow::AddStandardDecorations() {
    mDecorated = true;
    if (Parent() == nullptr && Peer() != nullptr) {
        const bool shown = Peer()->isVisible();
        Peer()->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
        // Changing the flags hides a top-level widget.
        Peer()->setVisible(shown);
    }
}

void ZafWindow::SetDefaultButton(ZafButton* button) {
    if (mDefaultButton != nullptr && mDefaultButton != button) {
        mDefaultButton->SetDefault(false);
    }
    mDefaultButton = button;
    if (button != nullptr) {
        button->SetDefault(true);
    }
}

ZafWindowObject* ZafWindow::InnermostCurrent() const {
    ZafWindowObject* object = mCurrent;
    while (auto* window = dynamic_cast<ZafWindow*>(object)) {
        if (window->mCurrent == nullptr) {
            break;
        }
        object = window->mCurrent;
    }
    return object;
}

bool ZafWindow::MayBeCurrent(const ZafWindowObject* object) const {
    return object != nullptr && !object->Noncurrent() && !object->Disabled() && object->Visible() &&
           object->Peer() != nullptr;
}

void ZafWindow::SetCurrent(ZafWindowObject* child) {
    if (child != nullptr &&
        std::find(mChildren.begin(), mChildren.end(), child) == mChildren.end()) {
        return;
    }
    ZafWindowObject* old = mCurrent;
    if (old == child) {
        if (child != nullptr && !child->Focus()) {
            child->SetFocusFlag(true);
            child->Event(ZafEventStruct(ZafEvFocusGained, child));
        }
    } else {
        mCurrent = child;
        if (old != nullptr && old->Focus()) {
            old->SetFocusFlag(false);
            ZafEventStruct lost(ZafEvFocusLost, old);
            lost.atTarget = true;
            old->Event(lost);
        }
        // The handler of the old object may have moved the focus on already.
        if (child != nullptr && mCurrent == child) {
            child->SetFocusFlag(true);
            ZafEventStruct gained(ZafEvFocusGained, child);
            gained.atTarget = true;
            child->Event(gained);
        }
    }
    if (child != nullptr && mCurrent == child && child->Peer() != nullptr) {
        child->Peer()->setFocus(Qt::OtherFocusReason);
    }
}

ZafError ZafWindow::SetText(const char* text) {
    mText = text != nullptr ? text : "";
    if (Peer() != nullptr) {
        Peer()->setWindowTitle(QString::fromUtf8(mText.c_str()));
    }
    return ZafErrorNone;
}

void ZafWindow::SetVisible(bool visible) {
    if (Parent() != nullptr) {
        ZafWindowObject::SetVisible(visible);
        return;
    }
    SetVisibleFlag(visible);
    if (Peer() == nullptr) {
        return;
    }
    const bool onScreen = visible && ZafWindowManager::Instance()->Contains(this);
    Peer()->setVisible(onScreen);
    if (onScreen) {
        Peer()->activateWindow();
    }
}

void ZafWindow::SetFocus(bool focus) {
    if (focus) {
        SetFocusFlag(true);
        ZafWindowObject* target = MayBeCurrent(mCurrent) ? mCurrent : nullptr;
        for (std::size_t i = 0; target == nullptr && i < mChildren.size(); ++i) {
            if (MayBeCurrent(mChildren[i])) {
                target = mChildren[i];
            }
        }
        if (target != nullptr) {
            SetCurrent(target);
        }
    } else {
        SetFocusFlag(false);
        if (mCurrent != nullptr && mCurrent->Focus()) {
            // The current object stays current; it only loses the focus until the window has it
            // again.
            ZafWindowObject* current = mCurrent;
            current->SetFocusFlag(false);
            ZafEventStruct lost(ZafEvFocusLost, current);
            lost.atTarget = true;
            current->Event(lost);
        }
    }
}

// NOLINTNEXTLINE(readability-function-cognitive-complexity)
ZafEventType ZafWindow::Event(const ZafEventStruct& event) {
    const ZafLogicalEvent code = LogicalEvent(event);
    ZafWindowObject* target = event.target;
    if (target != nullptr && target != this && !event.atTarget) {
        // Aimed at something inside: find the child of this window on the way to it.
        ZafWindowObject* child = target;
        while (child != nullptr && child->Parent() != this) {
            child = child->Parent();
        }
        if (child == nullptr) {
            return code;
        }
        if (event.type == ZafEvFocusGained && !child->Noncurrent()) {
            // The user went into this window while it did not have the focus: a combo box's list
            // is a popup of its own that takes the keys at once, so Qt activates the window only
            // once the list has closed. The window gets the focus first, as an activation gives
            // it; left for later, the activation would hand the focus back to what the window
            // had before, away from the object the user went to.
            if (Parent() == nullptr && !Focus()) {
                ZafWindowManager::Instance()->WindowActivated(this);
                SetFocus(true);
            }
            SetCurrent(child);
            if (child == target) {
                return code;
            }
        }
        if (PressDefault(event, code)) {
            return code;
        }
        ZafEventStruct passed = event;
        passed.atTarget = child == target;
        return child->Event(passed);
    }

    switch (event.type) {
    case ZafEvSize:
        for (ZafWindowObject* child : mChildren) {
            if (auto* geometry = dynamic_cast<ZafGeometryManager*>(child)) {
                geometry->Recompute();
            }
        }
        return code;
    case ZafEvFocusGained:
        if (Parent() == nullptr) {
            ZafWindowManager::Instance()->WindowActivated(this);
        }
        // Qt reports an activation late; focus the kit gave meanwhile stands.
        if (!Focus()) {
            SetFocus(true);
        }
        return code;
    case ZafEvFocusLost:
        if (Focus()) {
            SetFocus(false);
        }
        return code;
    case ZafEvCut:
    case ZafEvCopy:
    case ZafEvPaste:
        if (target == this || target == nullptr) {
            ZafWindowObject* current = InnermostCurrent();
            if (current != nullptr && current != this) {
                ZafEventStruct passed = event;
                passed.target = current;
                passed.atTarget = true;
                return current->Event(passed);
            }
        }
        return code;
    default:
        break;
    }
    if (PressDefault(event, code)) {
        return code;
    }
    return ZafWindowObject::Event(event);
}

bool ZafWindow::PressDefault(const ZafEventStruct& event, ZafLogicalEvent code) {
    if (code != ZafEvSelect || event.type != ZafEvKey || mDefaultButton == nullptr ||
        mDefaultButton->Disabled()) {
        return false;
    }
    mDefaultButton->Select();
    return true;
}

void ZafWindow::PeerMoved(int32_t left, int32_t top) {
    ZafRegionStruct region = Region();
    region.right += left - region.left;
    region.bottom += top - region.top;
    region.left = left;
    region.top = top;
    SetRegionFlag(region);
}

void ZafWindow::PeerResized(int32_t width, int32_t height) {
    ZafRegionStruct region = Region();
    if (region.Width() == width && region.Height() == height) {
        return;
    }
    region.right = region.left + width - 1;
    region.bottom = region.top + height - 1;
    SetRegionFlag(region);
    ZafEventManager::Instance()->Put(ZafEventStruct(ZafEvSize, this));
}
