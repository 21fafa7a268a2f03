/*
 * Gives each kit object its Qt widget, the peer, and carries state and input between the two.
 * Setters store the value in the object and pass it to the peer when there is one. Input runs in a
 * loop: PeerEvent turns a Qt event into a kit event and queues it with a clone of the original,
 * Event later handles it, and for keys ForwardToPeer replays the clone to the widget that first
 * received it. Focus requests climb through the parent windows, and the destructor takes the
 * object out of everything that may still refer to it.
 */
#include "platform/kit/ZafWindowObject.h"

#include "platform/kit/ZafDisplay.h"
#include "platform/kit/ZafDragDrop.h"
#include "platform/kit/ZafEventManager.h"
#include "platform/kit/ZafPeer.h"
#include "platform/kit/ZafWindow.h"
#include "platform/kit/ZafWindowManager.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {

// Edges are inclusive: left 10 with width 100 gives right 109, and width 0 gives a right edge one
// less than the left.
ZafRegionStruct RegionOf(int32_t left, int32_t top, int32_t width, int32_t height) {
    return ZafRegionStruct{left, top, left + width - 1, top + height - 1};
}

uint32_t ModifiersOf(Qt::KeyboardModifiers m) {
    uint32_t flags = 0;
    if (m & Qt::ShiftModifier) {
        flags |= ZafModShift;
    }
    if (m & Qt::ControlModifier) {
        flags |= ZafModCtrl;
    }
    if (m & Qt::AltModifier) {
        flags |= ZafModAlt;
    }
    return flags;
}

// The order of the tests matters: named keys first, then F1 to F12 by offset (F3 is ZafKeyF1 + 2),
// then Ctrl with a letter, then the typed text, and last Qt's own key code.
int32_t KeyValueOf(const QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ZafKeyEnter;
    case Qt::Key_Escape:
        return ZafKeyEscape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return ZafKeyTab;
    case Qt::Key_Backspace:
        return ZafKeyBackspace;
    case Qt::Key_Delete:
        return ZafKeyDelete;
    case Qt::Key_Left:
        return ZafKeyLeft;
    case Qt::Key_Right:
        return ZafKeyRight;
    case Qt::Key_Up:
        return ZafKeyUp;
    case Qt::Key_Down:
        return ZafKeyDown;
    case Qt::Key_Home:
        return ZafKeyHome;
    case Qt::Key_End:
        return ZafKeyEnd;
    case Qt::Key_PageUp:
        return ZafKeyPageUp;
    case Qt::Key_PageDown:
        return ZafKeyPageDown;
    default:
        break;
    }
    if (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F12) {
        return ZafKeyF1 + (key->key() - Qt::Key_F1);
    }
    // With Ctrl the text is a control character; the letter itself is what shortcuts look up.
    if ((key->modifiers() & Qt::ControlModifier) && key->key() >= Qt::Key_A &&
        key->key() <= Qt::Key_Z) {
        return key->key();
    }
    // The text comes before the key code because it carries the case: a typed "a" gives 97 here,
    // while key() would give 65 for both cases.
    const QString text = key->text();
    if (!text.isEmpty() && text.at(0).unicode() >= 32 && text.at(0).unicode() < 256) {
        return text.at(0).unicode();
    }
    if (key->key() >= 32 && key->key() < 256) {
        return key->key();
    }
    return ZafKeyOther;
}

} // namespace

// One flag for all objects; while it is set, SetFocus leaves the active window as it is.
bool ZafWindowObject::sFollowingActivation = false;

// An object made this way draws itself and starts out unable to take the focus, so the peer's
// focus policy must match mNoncurrent. The peer stays hidden until Attach gives it a parent.
ZafWindowObject::ZafWindowObject(int32_t left, int32_t top, int32_t width, int32_t height)
    : mRegion(RegionOf(left, top, width, height)) {
    zafpeer::EnsureBridge();
    mPeer = new ZafDrawPeer(this);
    mDrawn = true;
    mNoncurrent = true;
    mPeer->setFocusPolicy(Qt::NoFocus);
    mPeer->hide();
}

ZafWindowObject::ZafWindowObject(int32_t left, int32_t top, int32_t width, int32_t height,
                                 QWidget* peer)
    : mRegion(RegionOf(left, top, width, height)), mPeer(peer) {
    zafpeer::EnsureBridge();
    // A null peer is allowed; AdoptPeer can supply it later.
    if (mPeer != nullptr) {
        zafpeer::Bind(mPeer, this);
        mPeer->hide();
    }
}

// Works once: with a peer already present the call does nothing, and the widget passed in is not
// taken over.
void ZafWindowObject::AdoptPeer(QWidget* peer) {
    if (mPeer != nullptr || peer == nullptr) {
        return;
    }
    mPeer = peer;
    zafpeer::Bind(mPeer, this);
}

// The parent window lets go of the object first, while the peer still exists; ParentWindow is null
// when the parent is not a window, and then there is nothing to release.
ZafWindowObject::~ZafWindowObject() {
    if (mParent != nullptr) {
        if (ZafWindow* window = ParentWindow()) {
            window->Release(this);
        }
    }
    {
        // The peer goes first, so that nothing Qt does while it dies can reach this object.
        zafpeer::TeardownScope quiet;
        delete mPeer;
        mPeer = nullptr;
    }
    // These follow the peer's deletion, so that anything its end still set off for this object is
    // covered as well.
    ZafEventManager::Instance()->Purge(this);
    ZafForgetDragObject(this);
    ZafWindowManager::Instance()->Forget(this);
    // Tells the remaining watches that the object is gone; the Alive tests in SetFocus depend on
    // it.
    Watch::Forget(mWatches);
}

ZafWindow* ZafWindowObject::ParentWindow() const {
    return dynamic_cast<ZafWindow*>(mParent);
}

// The root of the parent chain, which is the object itself when it has no parent; null when that
// root is not a window.
ZafWindow* ZafWindowObject::TopWindow() {
    ZafWindowObject* object = this;
    while (object->mParent != nullptr) {
        object = object->mParent;
    }
    return dynamic_cast<ZafWindow*>(object);
}

void ZafWindowObject::SetRegion(const ZafRegionStruct& region) {
    mRegion = region;
    ApplyGeometry();
}

// Only the size given to Qt is held at 0 or more; mRegion keeps the region exactly as it was set.
void ZafWindowObject::ApplyGeometry() {
    if (mPeer != nullptr) {
        mPeer->setGeometry(mRegion.left, mRegion.top, std::max(0, mRegion.Width()),
                           std::max(0, mRegion.Height()));
    }
}

// Qt hides a widget when its parent changes, so visibility is set last, after the geometry. With a
// null parent the peer becomes a top-level widget, and the false passed to setVisible keeps it off
// the screen.
void ZafWindowObject::Attach(ZafWindowObject* parent) {
    mParent = parent;
    if (mPeer == nullptr) {
        return;
    }
    mPeer->setParent(parent != nullptr ? parent->ClientPeer() : nullptr);
    ApplyGeometry();
    mPeer->setVisible(parent != nullptr && mVisible);
}

// The pointer is into mText and holds only until the text changes or the object is destroyed.
const char* ZafWindowObject::Text() {
    return mText.c_str();
}

ZafError ZafWindowObject::SetText(const char* text) {
    mText = text != nullptr ? text : "";
    Redisplay();
    return ZafErrorNone;
}

// Without a parent the wish is only remembered; Attach applies it.
void ZafWindowObject::SetVisible(bool visible) {
    mVisible = visible;
    if (mPeer != nullptr && mParent != nullptr) {
        mPeer->setVisible(visible);
    }
}

// Works through the parent window, so an object without one is left alone. Giving up the focus
// also ends being current, but only if this object is the current one; a noncurrent object can
// still give it up, though it cannot take it.
void ZafWindowObject::SetFocus(bool focus) {
    ZafWindow* window = ParentWindow();
    if (window == nullptr) {
        return;
    }
    if (!focus) {
        if (window->Current() == this) {
            window->SetCurrent(nullptr);
        }
        return;
    }
    if (mNoncurrent) {
        return;
    }
    // SetCurrent sends focus events, and their handlers may destroy this object or its window.
    // Each is tested before it is used again.
    const Watch alive(this);
    const Watch windowAlive(window);
    window->SetCurrent(this);
    // Inside a window that is itself inside a window the object has the focus only once its window
    // has it: that window becomes current in its own window too, and so on up, and hands the focus
    // down to this object as it takes it.
    if (windowAlive.Alive() && window->Parent() != nullptr && !window->Focus()) {
        // The qualified call skips ZafWindow's override, which would turn to the window's own
        // children, and makes the window current in its parent. For an object in C, inside B,
        // inside top-level A, this makes C current in B and then B in A, and stops at A, which has
        // no parent.
        window->ZafWindowObject::SetFocus(true);
    }
    // The focus the program gives is the keyboard's: an object of a window behind another one
    // brings its window to the front, or the keys typed next would go on to the other window's
    // object. Not while the kit follows an activation that Qt reports: the window is active then,
    // or the user has gone on to another one since.
    if (alive.Alive() && !sFollowingActivation && mFocus && mPeer != nullptr) {
        QWidget* top = mPeer->window();
        if (top->isVisible() && !top->isActiveWindow()) {
            top->activateWindow();
        }
    }
}

// Passes the report up the parent chain until an override handles it; 0 when none does.
ZafEventType ZafWindowObject::NotifyFocus(ZafWindowObject* focusObject, bool setFocus) {
    return mParent != nullptr ? mParent->NotifyFocus(focusObject, setFocus) : 0;
}

bool ZafWindowObject::SetDisabled(bool disabled) {
    mDisabled = disabled;
    if (mPeer != nullptr) {
        mPeer->setEnabled(!disabled);
    }
    return mDisabled;
}

bool ZafWindowObject::SetSelected(bool selected) {
    mSelected = selected;
    return mSelected;
}

bool ZafWindowObject::SetChanged(bool changed) {
    mChanged = changed;
    return mChanged;
}

// Only a drawn object's peer has its focus policy changed here; the peer of any other object keeps
// its own.
void ZafWindowObject::SetNoncurrent(bool noncurrent) {
    mNoncurrent = noncurrent;
    if (mDrawn && mPeer != nullptr) {
        mPeer->setFocusPolicy(noncurrent ? Qt::NoFocus : Qt::StrongFocus);
    }
}

void ZafWindowObject::SetFillColour(int32_t rgb) {
    if (mPeer == nullptr) {
        return;
    }
    if (rgb < 0) {
        // A palette that sets nothing: the peer and its children take their parent's again.
        mPeer->setPalette(QPalette());
        return;
    }
    // Starting from the present palette leaves the other colours alone. Both roles are set because
    // Qt widgets paint their background from Window or, as text fields do, from Base. The value is
    // read as 0xRRGGBB, so 0xFF0000 is red.
    QPalette colours = mPeer->palette();
    const QColor colour(static_cast<QRgb>(rgb));
    colours.setColor(QPalette::Window, colour);
    colours.setColor(QPalette::Base, colour);
    mPeer->setPalette(colours);
    mPeer->setAutoFillBackground(true);
}

void ZafWindowObject::SetAccessibleName(const char* name) {
    if (mPeer != nullptr) {
        mPeer->setAccessibleName(QString::fromUtf8(name != nullptr ? name : ""));
    }
}

void ZafWindowObject::SetAccessibleRole(ZafAccessRole role) {
    if (mPeer != nullptr) {
        zafpeer::SetAccessRole(mPeer, static_cast<int>(role));
    }
}

void ZafWindowObject::SetMouseTransparent(bool transparent) {
    if (mPeer != nullptr) {
        mPeer->setAttribute(Qt::WA_TransparentForMouseEvents, transparent);
    }
}

// The arrow is the absence of a cursor of the peer's own, so the peer then shows whatever its
// parent widget has.
void ZafWindowObject::SetPointerShape(ZafPointerShape shape) {
    if (shape == mPointerShape) {
        return;
    }
    mPointerShape = shape;
    if (mPeer == nullptr) {
        return;
    }
    switch (shape) {
    case ZafPointerShape::Arrow:
        mPeer->unsetCursor();
        break;
    case ZafPointerShape::OpenHand:
        mPeer->setCursor(Qt::OpenHandCursor);
        break;
    case ZafPointerShape::ClosedHand:
        mPeer->setCursor(Qt::ClosedHandCursor);
        break;
    }
}

// Without tracking Qt reports moves only while a button is held, and PeerEvent reports no leave.
void ZafWindowObject::SetMouseTracking(bool tracking) {
    if (mPeer != nullptr) {
        mPeer->setMouseTracking(tracking);
    }
}

// Qt no longer clears the background of an opaque peer before painting, so the object's drawing
// must cover its whole area.
void ZafWindowObject::SetOpaque(bool opaque) {
    if (mPeer != nullptr) {
        mPeer->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    }
}

// While updates are off Qt ignores the peer's update requests, so turning them on asks for one
// repaint to catch up.
void ZafWindowObject::SetAutomaticUpdate(bool update) {
    mAutomaticUpdate = update;
    if (mPeer != nullptr) {
        mPeer->setUpdatesEnabled(update);
    }
    if (update) {
        Redisplay();
    }
}

// Acts on the raw type but answers the logical one: an Enter press is still forwarded to the peer
// as a key, while the caller gets ZafEvSelect.
ZafEventType ZafWindowObject::Event(const ZafEventStruct& event) {
    const ZafLogicalEvent code = LogicalEvent(event);
    switch (event.type) {
    case ZafEvRegion:
        SetRegion(event.region);
        break;
    case ZafEvRedisplay:
    case ZafEvRedisplayArea:
        Redisplay();
        break;
    case ZafEvFocusGained:
        NotifyFocus(this, true);
        break;
    case ZafEvFocusLost:
        NotifyFocus(this, false);
        break;
    case ZafEvKey:
        ForwardToPeer(event);
        break;
    case ZafEvMouse:
        ZafTrackDrag(this, event);
        break;
    default:
        break;
    }
    return code;
}

bool ZafWindowObject::KeepsKey(int32_t /*key*/, uint32_t /*modifiers*/) const {
    return false;
}

// True for keys a line editor would use itself. Ctrl+C is one and so is a plain C, but Ctrl+B and
// Ctrl+Alt+C are not.
bool ZafWindowObject::EditsLine(int32_t key, uint32_t modifiers) {
    switch (key) {
    case ZafKeyBackspace:
    case ZafKeyDelete:
    case ZafKeyLeft:
    case ZafKeyRight:
    case ZafKeyHome:
    case ZafKeyEnd:
        return true;
    case 'X':
    case 'C':
    case 'V':
    case 'A':
    case 'Z':
        // The line's own cut, copy, paste, select all and undo.
        if ((modifiers & (ZafModCtrl | ZafModAlt)) == ZafModCtrl)
            return true;
        // Without Ctrl alone these are ordinary letters, so the character test below decides.
        [[fallthrough]];
    default:
        // A Latin-1 character, as the keys carry them.
        return key >= ' ' && key <= 0xFF && (modifiers & (ZafModCtrl | ZafModAlt)) == 0;
    }
}

// Key releases keep their raw type, so one keystroke gives one select or edit command. The letters
// are upper case because KeyValueOf gives the key code, not the text, while Ctrl is down. Enter is
// tested first and so selects with any modifier.
ZafLogicalEvent ZafWindowObject::LogicalEvent(const ZafEventStruct& event) {
    if (event.type == ZafEvKey && (event.modifiers & ZafModKeyPress) != 0) {
        if (event.key == ZafKeyEnter) {
            return ZafEvSelect;
        }
        if ((event.modifiers & ZafModCtrl) != 0 && (event.modifiers & ZafModAlt) == 0) {
            switch (event.key) {
            case 'X':
                return ZafEvCut;
            case 'C':
                return ZafEvCopy;
            case 'V':
                return ZafEvPaste;
            default:
                break;
            }
        }
    } else if (event.type == ZafEvMouse &&
               (event.mouseFlags & (ZafMouseLeftChange | ZafMouseLeftDown)) ==
                   (ZafMouseLeftChange | ZafMouseLeftDown)) {
        return (event.modifiers & ZafModDoubleClick) != 0 ? ZafEvDoubleClick : ZafEvLeftPress;
    }
    return event.type;
}

ZafEventType ZafWindowObject::Draw(const ZafEventStruct&, ZafEventType ccode) {
    return ccode;
}

bool ZafWindowObject::BeginDraw() {
    return Display()->BeginDraw(this);
}

void ZafWindowObject::EndDraw() {
    Display()->EndDraw(this);
}

ZafDisplay* ZafWindowObject::Display() {
    return ZafDisplay::Instance();
}

// Only schedules a repaint; Qt paints later and merges requests made in the meantime.
void ZafWindowObject::Redisplay() {
    if (mPeer != nullptr) {
        mPeer->update();
    }
}

// Returns true when the event has been queued and Qt should not handle it now, false when Qt
// should carry on with it.
bool ZafWindowObject::PeerEvent(QWidget* receiver, QEvent* event) {
    // Input for a window the manager does not hold would never be delivered; Qt keeps it.
    ZafWindow* top = TopWindow();
    if (top == nullptr || !ZafWindowManager::Instance()->Contains(top)) {
        return false;
    }
    ZafEventStruct kit;
    kit.target = this;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        kit.type = ZafEvKey;
        kit.key = KeyValueOf(key);
        kit.modifiers = ModifiersOf(key->modifiers()) |
                        (event->type() == QEvent::KeyPress ? ZafModKeyPress : 0);
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        // An object that neither draws itself nor is a window leaves mouse handling to its Qt
        // widget.
        if (!mDrawn && dynamic_cast<ZafWindow*>(this) == nullptr) {
            return false;
        }
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The receiver may be a widget inside the peer, so the point goes through the top-level
        // widget into the peer's coordinates. A click at (3, 4) in a receiver placed at (20, 5) in
        // the peer becomes (23, 9).
        const QPoint at = receiver->mapTo(mPeer->window(), mouse->position().toPoint());
        const QPoint local = mPeer->mapFrom(mPeer->window(), at);
        kit.type = ZafEvMouse;
        kit.position = ZafPositionStruct{local.x(), local.y()};
        kit.modifiers = ModifiersOf(mouse->modifiers());
        uint32_t flags = 0;
        // Qt's buttons() is the state after the event: a left press gives both down and change,
        // its release only change.
        if (mouse->buttons() & Qt::LeftButton) {
            flags |= ZafMouseLeftDown;
        }
        if (mouse->buttons() & Qt::RightButton) {
            flags |= ZafMouseRightDown;
        }
        if (event->type() == QEvent::MouseMove) {
            flags |= ZafMouseMove;
        } else if (mouse->button() == Qt::LeftButton) {
            flags |= ZafMouseLeftChange;
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            kit.modifiers |= ZafModDoubleClick;
        }
        kit.mouseFlags = flags;
        break;
    }
    case QEvent::Leave:
        // Only the object's own peer: a widget inside it that the pointer leaves is still in it.
        if (receiver != mPeer || !mPeer->hasMouseTracking()) {
            return false;
        }
        kit.type = ZafEvMouse;
        kit.mouseFlags = ZafMouseLeave;
        // The leave is queued as news only, without a native event, and false lets Qt do its own
        // leave handling too.
        Queue(std::move(kit));
        return false;
    default:
        return false;
    }
    // Qt's event does not outlive this call, so a clone is queued. The receiver may be destroyed
    // before delivery, which ForwardToPeer checks.
    auto native = std::make_shared<ZafNativeEvent>();
    native->event.reset(event->clone());
    native->receiver = receiver;
    kit.native = std::move(native);
    Queue(std::move(kit));
    return true;
}

// Finds the kit object for a widget by climbing to the nearest one that carries the object's
// address as a property. The property is tested before the window check, so a kit window's own
// top-level peer is still found.
ZafWindowObject* ZafWindowObject::ObjectOfWidget(QWidget* widget) {
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const QVariant v = w->property(zafpeer::kObjectProperty);
        if (v.isValid()) {
            return reinterpret_cast<ZafWindowObject*>(v.value<quintptr>());
        }
        // A window of Qt's own (a message box that belongs to a kit window) is not part of the
        // kit window: its input stays with it.
        if (w->isWindow()) {
            return nullptr;
        }
    }
    return nullptr;
}

// An event without a target is aimed at this object; a target already set is kept.
void ZafWindowObject::Queue(ZafEventStruct event) {
    if (event.target == nullptr) {
        event.target = this;
    }
    ZafEventManager::Instance()->Put(std::move(event));
}

// Does nothing for an event that has no Qt original, such as one the program made itself, or whose
// receiver has since been destroyed.
void ZafWindowObject::ForwardToPeer(const ZafEventStruct& event) {
    if (!event.native || !event.native->event || event.native->receiver.isNull()) {
        return;
    }
    // Must stay in scope until sendEvent returns, since the delivery happens inside that call.
    zafpeer::ForwardScope through;
    QCoreApplication::sendEvent(event.native->receiver.data(), event.native->event.get());
}
