#pragma once

// The kit's window: a window object that holds children.
//
// A window with no parent is a top-level window; its peer is a top-level widget whose children's
// peers are placed absolutely at their regions, and its region is its client area on the screen.
// A window added to another window (a scrolled window, say) is an ordinary child there.
//
// The window owns its children: Add takes them, the destructor destroys them (last added first).
// Subtract gives one back without destroying it.
//
// Decorations (border, title bar with system, minimize and maximize buttons) are the Qt frame; the
// window's text is its title. Without AddStandardDecorations the window has no frame.
//
// Current object: Current is the child that gets the keys (or null); InnermostCurrent follows
// current children down through child windows to the end of the chain. SetFocus(true) on a window
// makes its current child (or, with none, its first child that may be current) current again and
// gives it the keyboard; SetFocus(false) takes the focus from the chain but keeps it current.
// Focus lost and gained travel down the chain: a window inside a window that loses the focus
// passes the loss on to its current object, and one that gains it hands it on, so that only the
// innermost object of a chain reports the focus among the window's objects. A window inside a
// window gives its current object the focus only while it has the focus itself.
// When Qt moves the focus to an object of a top-level window that does not have the focus (a
// combo box's list takes the keys before Qt reports the window's activation), the window is given
// the focus (SetFocus(true)) before the object becomes current, as an activation would.
//
// The usual handling (Event) passes an event aimed at a child on to that child; on ZafEvSize it
// lets its geometry managers place the children; Enter, when no one took it, selects the default
// button, unless a button has the focus (that button takes it); cut, copy and paste aimed at the
// window go to the innermost current object.

#include "platform/kit/ZafWindowObject.h"
#include "platform/win32/Types.h"

#include <cstdint>
#include <vector>

class ZafButton;

class ZafWindow : public ZafWindowObject {
public:
    ZafWindow(int32_t left, int32_t top, int32_t width, int32_t height);
    ~ZafWindow() override;

    // --- Children.
    // Appends child (not null, not in another window) and shows its peer inside this window.
    virtual void Add(ZafWindowObject* child);
    // Removes child without destroying it; it loses the focus and any default-button role. The
    // focus goes first: a handler that closes the window then destroys the child with it.
    virtual void Subtract(ZafWindowObject* child);
    int32_t ChildCount() const { return static_cast<int32_t>(mChildren.size()); }
    // Child by index from 0, null out of range.
    ZafWindowObject* Child(int32_t index) const;

    // --- Decorations and options.
    void AddStandardDecorations();
    bool HasDecorations() const { return mDecorated; }
    bool SelectMultiple() const { return mSelectMultiple; }
    void SetSelectMultiple(bool multiple) { mSelectMultiple = multiple; }
    // The smallest and largest size (client area, pixels) a top-level window may be given; the
    // window system holds the user's resizing to them.
    void SetSizeLimits(int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight);
    // The handle that names this top-level window to the system's calls (a message box's owner);
    // null for a window inside a window.
    win32::HWND WindowHandle() const;
    ZafButton* DefaultButton() const { return mDefaultButton; }
    void SetDefaultButton(ZafButton* button);

    // --- The screen (top-level windows).
    // Files and folders dragged from other programs onto the window come as ZafEvDrop
    // (ZafDragDrop.h); off by default.
    void SetAcceptFileDrops(bool accept);
    bool AcceptsFileDrops() const { return mFileDrops; }
    // The window alone on the whole screen, without its frame (on), or back as it was (off). The
    // region follows with the next size event.
    void SetFullScreen(bool fullScreen);
    bool FullScreen() const;
    // The part of the window's screen (the primary one before it is shown) that windows may
    // take: the screen less the desktop's panels, in screen pixels.
    ZafRegionStruct AvailableArea() const;
    // What the window manager's frame adds to the client area, both sides together (width) and
    // title bar and bottom edge together (height); 0 while the window has no frame yet.
    void FrameExtents(int32_t* width, int32_t* height) const;

    // --- Current object.
    ZafWindowObject* Current() const { return mCurrent; }
    ZafWindowObject* InnermostCurrent() const;
    // Makes child (a child of this window, or null for none) the current object, sending the
    // focus events; with this window focused the child's peer gets the keyboard.
    void SetCurrent(ZafWindowObject* child);

    // --- Overrides.
    ZafError SetText(const char* text) override;
    void SetVisible(bool visible) override;
    void SetFocus(bool focus) override;
    ZafEventType Event(const ZafEventStruct& event) override;

    // Kit-internal: the peer reports what Qt did to the top-level widget.
    void PeerMoved(int32_t left, int32_t top);
    void PeerResized(int32_t width, int32_t height);

protected:
    // For kit windows with another peer (the scrolled window).
    ZafWindow(int32_t left, int32_t top, int32_t width, int32_t height, QWidget* peer);

private:
    friend class ZafWindowObject;
    // A child being destroyed leaves: no events go to it any more.
    void Release(ZafWindowObject* child);
    // What Subtract and Release share once the focus is settled: the child gives up any
    // default-button role, leaves the list and is forgotten by the geometry managers.
    void Unlist(std::vector<ZafWindowObject*>::iterator it);
    // The steps of Event: an event aimed at an object inside goes to the child on the way to it
    // (a focus gain there makes that child current first); the window's own size, focus and edit
    // events; everything else is the default button's or the usual handling's.
    ZafEventType RouteToChild(const ZafEventStruct& event, ZafLogicalEvent code);
    // A top-level window entered while it has no focus takes it before a child becomes current.
    void RepairActivation();
    void PlaceChildren();
    void TakeActivation();
    // Cut, copy and paste aimed at the window go to the innermost current object.
    ZafEventType PassEditToCurrent(const ZafEventStruct& event, ZafLogicalEvent code);
    // Enter (a select key) goes to an enabled default button; true when it went there.
    bool PressDefault(const ZafEventStruct& event, ZafLogicalEvent code);
    void Init();
    bool MayBeCurrent(const ZafWindowObject* object) const;
    // Whether the current object may have the focus now.
    bool MayHoldFocus() const;
    // Send object (a child) the focus loss or gain, the flag set as the event says.
    void TakeFocus(ZafWindowObject* object);
    void GiveFocus(ZafWindowObject* object);
    // Gives the keyboard to the peer of the innermost focused object of child's chain.
    void KeyboardTo(ZafWindowObject* child);

    std::vector<ZafWindowObject*> mChildren;
    ZafWindowObject* mCurrent = nullptr;
    ZafButton* mDefaultButton = nullptr;
    bool mDecorated = false;
    bool mSelectMultiple = false;
    bool mFileDrops = false;
};
