#include "platform/kit/ZafWindow.h"

#include "platform/kit/ZafButton.h"
#include "platform/kit/ZafEventManager.h"
#include "platform/kit/ZafGeometryManager.h"
#include "platform/kit/ZafPeer.h"
#include "platform/kit/ZafWindowManager.h"

#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QScreen>
#include <QWidget>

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
        SetAccessibleRole(ZafAccessRole::Frame);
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
        // The child's focus handling may close the window or change its children.
        const Watch self(this);
        SetCurrent(nullptr);
        if (!self.Alive()) {
            return;
        }
        it = std::find(mChildren.begin(), mChildren.end(), child);
        if (it == mChildren.end()) {
            return;
        }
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

void ZafWindow::SetSizeLimits(int32_t minWidth, int32_t minHeight, int32_t maxWidth,
                              int32_t maxHeight) {
    if (Parent() != nullptr || Peer() == nullptr) {
        return;
    }
    Peer()->setMinimumSize(std::max(0, minWidth), std::max(0, minHeight));
    Peer()->setMaximumSize(std::min(QWIDGETSIZE_MAX, std::max(minWidth, maxWidth)),
                           std::min(QWIDGETSIZE_MAX, std::max(minHeight, maxHeight)));
}

win32::HWND ZafWindow::WindowHandle() const {
    return Parent() == nullptr ? reinterpret_cast<win32::HWND>(Peer()) : nullptr;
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
    // The handlers of the objects may close the window: nothing here is touched once it has gone.
    const Watch self(this);
    ZafWindowObject* old = mCurrent;
    mCurrent = child;
    if (old != nullptr && old != child) {
        TakeFocus(old);
        if (!self.Alive()) {
            return;
        }
    }
    // The handler of the old object may have moved the focus on already.
    if (child == nullptr || mCurrent != child || !MayHoldFocus()) {
        return;
    }
    if (!child->Focus()) {
        GiveFocus(child);
        if (!self.Alive() || mCurrent != child) {
            return;
        }
    }
    KeyboardTo(child);
}

void ZafWindow::KeyboardTo(ZafWindowObject* child) {
    // A window inside this one that took the focus has handed it on down its chain already, and
    // the keyboard went to the innermost object's peer on the way: giving it to the window's own
    // peer (a scrolled window's frame) now would take it from there, and the keys a person types
    // would go to no object of the chain.
    ZafWindowObject* holder = child;
    while (auto* window = dynamic_cast<ZafWindow*>(holder)) {
        ZafWindowObject* inner = window->mCurrent;
        if (inner == nullptr || !inner->Focus()) {
            break;
        }
        holder = inner;
    }
    if (holder->Peer() != nullptr) {
        holder->Peer()->setFocus(Qt::OtherFocusReason);
    }
}

bool ZafWindow::MayHoldFocus() const {
    // A top-level window gives its current object the focus whether or not Qt has activated it
    // yet (the activation comes late); a window inside a window only while it has the focus.
    return Parent() == nullptr || Focus();
}

void ZafWindow::TakeFocus(ZafWindowObject* object) {
    if (!object->Focus()) {
        return;
    }
    // A window passes the loss on to its own current object, and only while it still has the
    // focus: its flag is left for its handler to clear.
    if (dynamic_cast<ZafWindow*>(object) == nullptr) {
        object->SetFocusFlag(false);
    }
    const Watch alive(object);
    ZafEventStruct lost(ZafEvFocusLost, object);
    lost.atTarget = true;
    object->Event(lost);
    if (alive.Alive()) {
        object->SetFocusFlag(false);
    }
}

void ZafWindow::GiveFocus(ZafWindowObject* object) {
    // A window takes the focus in its handler, which hands it on to its own current object; an
    // object that has the focus before its handler runs would keep it from going further in.
    if (dynamic_cast<ZafWindow*>(object) == nullptr) {
        object->SetFocusFlag(true);
    }
    const Watch alive(object);
    ZafEventStruct gained(ZafEvFocusGained, object);
    gained.atTarget = true;
    object->Event(gained);
    if (alive.Alive() && mCurrent == object) {
        object->SetFocusFlag(true);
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
    ZafWindow* parent = ParentWindow();
    if (focus && parent != nullptr && (parent->Current() != this || !parent->MayHoldFocus())) {
        // A window inside a window has the focus only as the current object of its own window:
        // it becomes that, all the way up, and the gain comes back here once it may hold it.
        ZafWindowObject::SetFocus(true);
        return;
    }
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
        // The current object stays current; it only loses the focus until the window has it
        // again.
        if (mCurrent != nullptr) {
            TakeFocus(mCurrent);
        }
    }
}

ZafEventType ZafWindow::Event(const ZafEventStruct& event) {
    const ZafLogicalEvent code = LogicalEvent(event);
    if (event.target != nullptr && event.target != this && !event.atTarget) {
        return RouteToChild(event, code);
    }
    switch (event.type) {
    case ZafEvSize:
        PlaceChildren();
        return code;
    case ZafEvFocusGained:
        TakeActivation();
        return code;
    case ZafEvFocusLost:
        if (Focus()) {
            SetFocus(false);
        }
        return code;
    case ZafEvCut:
    case ZafEvCopy:
    case ZafEvPaste:
        return PassEditToCurrent(event, code);
    default:
        break;
    }
    if (PressDefault(event, code)) {
        return code;
    }
    return ZafWindowObject::Event(event);
}

ZafEventType ZafWindow::RouteToChild(const ZafEventStruct& event, ZafLogicalEvent code) {
    // Aimed at something inside: find the child of this window on the way to it.
    ZafWindowObject* target = event.target;
    ZafWindowObject* child = target;
    while (child != nullptr && child->Parent() != this) {
        child = child->Parent();
    }
    if (child == nullptr) {
        return code;
    }
    if (event.type == ZafEvFocusGained && !child->Noncurrent()) {
        // The focus handlers may close the window or destroy the child.
        const Watch self(this);
        const Watch childAlive(child);
        RepairActivation();
        if (self.Alive() && childAlive.Alive()) {
            SetCurrent(child);
        }
        if (!self.Alive() || !childAlive.Alive() || child == target) {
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

void ZafWindow::RepairActivation() {
    // The user went into this window while it did not have the focus: a combo box's list is a
    // popup of its own that takes the keys at once, so Qt activates the window only once the list
    // has closed. The window gets the focus first, as an activation gives it; left for later, the
    // activation would hand the focus back to what the window had before, away from the object
    // the user went to.
    if (Parent() == nullptr && !Focus()) {
        ZafWindowManager::Instance()->WindowActivated(this);
        const QScopedValueRollback following(sFollowingActivation, true);
        SetFocus(true);
    }
}

void ZafWindow::PlaceChildren() {
    for (ZafWindowObject* child : mChildren) {
        if (auto* geometry = dynamic_cast<ZafGeometryManager*>(child)) {
            geometry->Recompute();
        }
    }
}

void ZafWindow::TakeActivation() {
    if (Parent() == nullptr) {
        ZafWindowManager::Instance()->WindowActivated(this);
    }
    // Qt reports an activation late; focus the kit gave meanwhile stands.
    if (!Focus()) {
        const QScopedValueRollback following(sFollowingActivation, true);
        SetFocus(true);
    }
}

ZafEventType ZafWindow::PassEditToCurrent(const ZafEventStruct& event, ZafLogicalEvent code) {
    if (event.target != this && event.target != nullptr) {
        return code;
    }
    ZafWindowObject* current = InnermostCurrent();
    if (current == nullptr || current == this) {
        return code;
    }
    ZafEventStruct passed = event;
    passed.target = current;
    passed.atTarget = true;
    return current->Event(passed);
}

bool ZafWindow::PressDefault(const ZafEventStruct& event, ZafLogicalEvent code) {
    if (code != ZafEvSelect || event.type != ZafEvKey || mDefaultButton == nullptr ||
        mDefaultButton->Disabled() || dynamic_cast<ZafButton*>(event.target) != nullptr) {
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

void ZafWindow::SetAcceptFileDrops(bool accept) {
    mFileDrops = accept;
    if (Peer() != nullptr)
        Peer()->setAcceptDrops(accept);
}

void ZafWindow::SetFullScreen(bool fullScreen) {
    if (Peer() == nullptr || !Peer()->isWindow() || fullScreen == FullScreen())
        return;
    if (fullScreen)
        Peer()->showFullScreen();
    else
        Peer()->showNormal();
}

bool ZafWindow::FullScreen() const {
    return Peer() != nullptr && Peer()->isFullScreen();
}

ZafRegionStruct ZafWindow::AvailableArea() const {
    QScreen* screen = Peer() != nullptr ? Peer()->screen() : nullptr;
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    ZafRegionStruct area;
    if (screen == nullptr)
        return area;
    const QRect rect = screen->availableGeometry();
    area.left = rect.left();
    area.top = rect.top();
    area.right = rect.right();
    area.bottom = rect.bottom();
    return area;
}

void ZafWindow::FrameExtents(int32_t* width, int32_t* height) const {
    *width = 0;
    *height = 0;
    if (Peer() == nullptr || !Peer()->isWindow())
        return;
    const QRect frame = Peer()->frameGeometry();
    const QRect inside = Peer()->geometry();
    *width = std::max(0, frame.width() - inside.width());
    *height = std::max(0, frame.height() - inside.height());
}
