#pragma once

// The kit's window object: anything that sits in a window (label, field, button, pane) and the
// windows themselves.
//
// The kit object is the source of truth for its region, parent, flags and options; each object on
// screen has a Qt widget as its peer, which the kit keeps in step: SetRegion moves the peer at
// once, SetVisible shows or hides it, SetDisabled enables or disables it. Objects whose contents
// live in the peer (the text of a one-line field) read it back through Text.
//
// Regions are inclusive pixels relative to the parent window's client area (ZafEvent.h). The kit
// measures in pixels only; the coordinate type is recorded for callers that ask (ZafCoordPixels)
// and changes no numbers.
//
// Focus: a window keeps one current child (the one that gets the keys); making an object current
// sends the old current object ZafEvFocusLost and the new one ZafEvFocusGained through their Event
// handlers, whose usual handling calls NotifyFocus(object, flag); NotifyFocus passes the news on
// to the parents. Objects with the never-current option (Noncurrent) never become current; plain
// drawn objects start with it set.
//
// Events: Event is the object's handler; the kit's usual handling of an event is the base class's
// Event, which subclasses call for what they do not take. LogicalEvent maps raw key and mouse
// events to logical codes and leaves other events their type. Handlers run from the application's
// loop (one kit event at a time), never inside Qt's own event handling.
//
// Drawing: a drawn object's peer is a plain widget whose paint event calls Draw. Draw brackets its
// work with BeginDraw and EndDraw; between them Display() draws on the object, origin at its
// top-left corner. Outside a paint event BeginDraw fails and nothing is drawn. Redisplay (or the
// events ZafEvRedisplay and ZafEvRedisplayArea) asks Qt for a repaint; it never paints at once.
//
// Ownership: a window owns its children (ZafWindow::Add) and destroys them with itself. An object
// owns its peer. Destroying an object drops the events still queued for it. A handler may destroy
// its window (it closed it) in the middle of the kit's own work; kit code that goes on after
// calling a handler watches what it still needs (Watch) and stops once it has gone.
//
// Accessibility: the peer answers assistive technology as Qt's own widgets do (a label is text, a
// field an editable text, a button a push button); SetAccessibleName names it, and a drawn object
// or window given a role (SetAccessibleRole) shows as that role (an image, a frame) instead of a
// plain container. Top-level windows are frames from the start.
//
// For kit classes with other peers (combo box, menu, scrolled window, text): pass the peer to the
// protected constructor, override PeerEvent to turn the peer's input into kit events (Queue), and
// override ClientPeer where children's peers must sit in an inner widget.

#include "platform/kit/ZafEvent.h"
#include "platform/kit/ZafWatch.h"

#include <cstdint>
#include <string>

class QEvent;
class QWidget;
class ZafDisplay;
class ZafWindow;

// What a drawn object or a window is to assistive technology.
enum class ZafAccessRole : uint8_t {
    Container, // a plain area that holds or draws things (the default)
    Image,     // a picture; its name says what it shows
    Frame,     // a top-level window
    StatusBar, // a label that says the program's state; its name is its text (ZafPrompt)
};

// The coordinate type that says pixels, the only one the kit measures in.
constexpr int32_t ZafCoordPixels = 2;

// The shapes SetPointerShape gives an object's pointer: a hand over what can be dragged to pan,
// a closed hand while it is.
enum class ZafPointerShape { Arrow, OpenHand, ClosedHand };

class ZafWindowObject {
public:
    // A drawn object: a plain widget peer that paints through Draw.
    ZafWindowObject(int32_t left, int32_t top, int32_t width, int32_t height);
    virtual ~ZafWindowObject();
    ZafWindowObject(const ZafWindowObject&) = delete;
    ZafWindowObject& operator=(const ZafWindowObject&) = delete;

    // --- Place.
    const ZafRegionStruct& Region() const { return mRegion; }
    virtual void SetRegion(const ZafRegionStruct& region);
    int32_t CoordinateType() const { return mCoordinateType; }
    void SetCoordinateType(int32_t type) { mCoordinateType = type; }
    ZafWindowObject* Parent() const { return mParent; }
    // The parent as a window (every parent is one), or null.
    ZafWindow* ParentWindow() const;
    // The top-level window the object belongs to (the object itself for a top-level window).
    ZafWindow* TopWindow();

    // --- Text. The pointer stays valid until the object's text is read or set again.
    virtual const char* Text();
    virtual ZafError SetText(const char* text);

    // --- Flags.
    bool Visible() const { return mVisible; }
    virtual void SetVisible(bool visible);
    // True while the object is current in a window that has the focus.
    bool Focus() const { return mFocus; }
    // true: make the object current (its window's current child, and each window on the way up
    // current in its own window) and give its peer the keyboard, activating its top-level window
    // when another one has the keyboard; false: the object stops being current. Noncurrent
    // objects ignore true.
    virtual void SetFocus(bool focus);
    // Called on an object when it or one of its children becomes (true) or stops being (false)
    // the current object; the default passes it on to the parent and returns 0.
    virtual ZafEventType NotifyFocus(ZafWindowObject* focusObject, bool setFocus);
    bool Disabled() const { return mDisabled; }
    virtual bool SetDisabled(bool disabled);
    bool Selected() const { return mSelected; }
    virtual bool SetSelected(bool selected);
    bool Changed() const { return mChanged; }
    // Returns the new flag.
    virtual bool SetChanged(bool changed);
    bool Noncurrent() const { return mNoncurrent; }
    virtual void SetNoncurrent(bool noncurrent);
    bool AutomaticUpdate() const { return mAutomaticUpdate; }
    // Off: the peer stops repainting; on again: it repaints (the object and its children).
    void SetAutomaticUpdate(bool update);
    // With tracking on, a drawn object's Event also gets the pointer's moves with no button held
    // (ZafEvMouse with ZafMouseMove), as a readout under the pointer needs; off by default.
    void SetMouseTracking(bool tracking);
    // The pointer's shape while it is over this object: its own, unlike SetCursor's, which is
    // the whole application's for a moment. Arrow by default.
    void SetPointerShape(ZafPointerShape shape);
    ZafPointerShape PointerShape() const { return mPointerShape; }
    // A drawn object that says it is opaque covers every pixel of each paint itself: Qt paints no
    // background beneath it, and where its drawing puts no copy or filled rectangle the paint puts
    // the background (before its first line or frame, or at the end). Off by default; an object
    // that knows its picture covers it (a bitmap pane) turns it on and saves Qt's fill.
    void SetOpaque(bool opaque);

    // The colour behind what the object and its children draw, 0xRRGGBB, or the style's own for
    // a value below 0.
    void SetFillColour(int32_t rgb);

    // --- Accessibility. The name stays until set again; null or empty clears it.
    void SetAccessibleName(const char* name);
    void SetAccessibleRole(ZafAccessRole role);

    // --- Events.
    virtual ZafEventType Event(const ZafEventStruct& event);
    virtual ZafLogicalEvent LogicalEvent(const ZafEventStruct& event);
    // Whether the object, with the focus, uses a press of key (a ZafKey... value or a character)
    // with modifiers itself, so that a window's binding meant for the keys its objects have no use
    // for leaves it to the object. Asked of the focused object before the window binds the key; the
    // default keeps none.
    virtual bool KeepsKey(int32_t key, uint32_t modifiers) const;

    // --- Drawing.
    virtual ZafEventType Draw(const ZafEventStruct& event, ZafEventType ccode);
    bool BeginDraw();
    void EndDraw();
    static ZafDisplay* Display();
    void Redisplay();

    // --- Platform side.
    QWidget* Peer() const { return mPeer; }
    // Where the peers of this object's children go; the peer itself unless a subclass says so.
    virtual QWidget* ClientPeer() const { return mPeer; }
    // Qt input whose receiver is this object's peer (or a widget inside it that belongs to no
    // other object). Return true when the event was turned into a kit event and Qt must not
    // handle it now; the kit's usual handling hands it on later (ForwardToPeer). The default turns
    // key presses and releases into ZafEvKey and, for drawn objects and windows, mouse presses,
    // releases, double clicks and moves with a button held (with tracking on, any move) into
    // ZafEvMouse.
    virtual bool PeerEvent(QWidget* receiver, QEvent* event);
    // The kit object whose peer is widget or holds it, or null.
    static ZafWindowObject* ObjectOfWidget(QWidget* widget);

    // Tells whether an object still exists after a call that may have destroyed it.
    using Watch = ZafWatch<ZafWindowObject>;

protected:
    // The keys that edit a line of text: the characters it types (not with Ctrl or Alt, which make
    // them commands), Backspace and Delete, and the moves along the line (Left, Right, Home, End)
    // with any modifiers, since Shift selects and Ctrl moves by words.
    static bool EditsLine(int32_t key, uint32_t modifiers);
    // For subclasses that bring their own peer; the object takes ownership. peer may be null for
    // objects that never show (the geometry manager).
    ZafWindowObject(int32_t left, int32_t top, int32_t width, int32_t height, QWidget* peer);

    // Appends an event aimed at this object to the kit's queue.
    void Queue(ZafEventStruct event);
    // Hands the Qt input an event was made from to the widget that first received it.
    void ForwardToPeer(const ZafEventStruct& event);
    // Set while the kit gives the focus because Qt activated a window (ZafWindow's activation
    // handling): SetFocus(true) then leaves the activation as it is.
    static bool sFollowingActivation;
    // Set the kit's flags and region without touching the peer or notifying anyone (for kit code
    // that mirrors what Qt did, and the window's focus machinery).
    void SetFocusFlag(bool focus) { mFocus = focus; }
    void SetVisibleFlag(bool visible) { mVisible = visible; }
    void SetRegionFlag(const ZafRegionStruct& region) { mRegion = region; }
    // For a subclass that can make its peer only once the object exists: takes ownership.
    void AdoptPeer(QWidget* peer);
    // Mouse input passes through the peer to what lies below it.
    void SetMouseTransparent(bool transparent);
    // The text of objects whose text the kit keeps (not the peer).
    std::string mText;

private:
    friend class ZafWindow;
    void Attach(ZafWindowObject* parent); // parent or null; reparents the peer
    void ApplyGeometry();

    ZafRegionStruct mRegion;
    // The watches on this object, most recent first; the destructor clears each.
    friend class ZafWatch<ZafWindowObject>;
    Watch* mWatches = nullptr;
    int32_t mCoordinateType = 0;
    ZafWindowObject* mParent = nullptr;
    QWidget* mPeer = nullptr;
    bool mDrawn = false;
    ZafPointerShape mPointerShape = ZafPointerShape::Arrow;
    bool mVisible = true;
    bool mFocus = false;
    bool mDisabled = false;
    bool mSelected = false;
    bool mChanged = false;
    bool mNoncurrent = false;
    bool mAutomaticUpdate = true;
    bool mDrawing = false;
};
