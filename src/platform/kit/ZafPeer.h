#pragma once

// Kit-internal: the Qt side of kit objects. Included by the kit's own sources (and kit classes
// added later); never by the framework.
//
// Every peer carries a pointer to its kit object (ZafWindowObject::ObjectOfWidget finds it). One
// application-wide event filter (the bridge) hands key and mouse input whose receiver belongs to a
// kit object to that object's PeerEvent, and turns Qt's focus changes into ZafEvFocusGained
// events; while the kit hands a stored input on to its widget (ForwardScope) the filter lets
// everything through.

#include "platform/kit/ZafEvent.h"

#include <QBrush>
#include <QPointer>
#include <QRegion>
#include <QScopedValueRollback>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QAccessibleEvent;
class QEvent;
class QPainter;
class ZafWindow;
class ZafWindowObject;

// The Qt input a kit event was made from: a copy of the Qt event and the widget that received it.
struct ZafNativeEvent {
    std::unique_ptr<QEvent> event;
    QPointer<QWidget> receiver;
    // A drop from another program: the local paths of its files and folders.
    std::vector<std::string> files;
};

namespace zafpeer {

// The widget property that holds a peer's kit object (Bind sets it, ObjectOfWidget reads it).
inline constexpr char kObjectProperty[] = "zafObject";

// The widget property that holds what a status bar says to assistive technology (ZafPrompt).
inline constexpr char kSpokenProperty[] = "zafSpoken";

// Marks widget as the peer of object.
void Bind(QWidget* widget, ZafWindowObject* object);
// Records what widget is to assistive technology (a ZafAccessRole); the kit's accessibility
// factory answers for it from then on.
void SetAccessRole(QWidget* widget, int role);
// Tells assistive technology the news in event (a value that changed, ...), as
// QAccessible::updateAccessibility does, and the announce hook first when one is set. Qt passes
// the news on only while an assistive technology listens, which the offscreen platform never
// has; the hook lets a test read what the kit announced.
void Announce(QAccessibleEvent* event);
using AnnounceHook = void (*)(QAccessibleEvent* event);
void SetAnnounceHook(AnnounceHook hook);
// Installs the bridge (and the kit's accessibility factory) once a Qt application exists; called by
// every kit object's constructor.
void EnsureBridge();

// How long the text cursor blinks after the last key or button press (or focus change), as the
// usual desktop setting has it; then it stays on until the next. Tests shorten it.
inline constexpr int kCursorBlinkTimeout = 10000;
void SetCursorBlinkTimeout(int ms);

// While one lives, the bridge lets Qt input through untouched.
class ForwardScope {
public:
    ForwardScope();
    ~ForwardScope();
    ForwardScope(const ForwardScope&) = delete;
    ForwardScope& operator=(const ForwardScope&) = delete;

private:
    QScopedValueRollback<bool> mRollback; // the flag as it was before, put back at the end
};

// A close request (the window manager's close box) for the window whose peer is peer, as the X
// server delivers it. Qt drops a request for a window that a modal window blocks, without a word
// to the window; then the kit window's close is queued here instead, and handled once the loop
// runs again, after the modal window. Answers whether it was queued (false: Qt delivers it).
// Called by the close watch (ZafCloseWatch.h), which runs on X only.
bool CloseRequested(QWidget* peer);

// A drag from another program over receiver, or its drop (ZafDragDrop.cpp): accepted when it
// carries local files and receiver's window takes file drops; the drop is queued as ZafEvDrop
// aimed at that window. True when the kit took the event (Qt's own handling must not run).
bool FileDropEvent(QWidget* receiver, QEvent* event);

// While one lives (a window tearing down its widgets), Qt's focus changes are not reported.
class TeardownScope {
public:
    TeardownScope();
    ~TeardownScope();
    TeardownScope(const TeardownScope&) = delete;
    TeardownScope& operator=(const TeardownScope&) = delete;

private:
    QScopedValueRollback<bool> mRollback;
};

} // namespace zafpeer

// What one paint of a drawn object covers. Qt paints the parent's background beneath a widget
// that is not opaque, and a picture painted over it pays for that fill once more; so an object
// that knows its picture covers it declares itself opaque (ZafWindowObject::SetOpaque, which sets
// Qt::WA_OpaquePaintEvent on the peer), and then the paint itself puts the background where
// nothing opaque went: before the first line or frame, or at the end. The display reports the
// fills (Filled) and strokes (Stroking); the device context the copies.
struct ZafPaintCover {
    QRegion area;   // the paint event's region
    QRegion copies; // what bitmap copies wrote (the device context adds to it)
    QRegion fills;  // what filled rectangles wrote
    QBrush background;
    bool opaque = false; // Qt painted nothing beneath this paint
    bool barePainted = false;
    QPainter* painter = nullptr;

    void Filled(const QRect& rect) { fills += rect; }
    // Before a line or a frame: what lies beneath it must be there first.
    void Stroking();
    // The background where nothing opaque went, once, when Qt painted none.
    void PaintBare();
};

// The peer of a drawn object: a plain widget whose paint event calls the object's Draw between
// the display's BeginPaint and EndPaint.
class ZafDrawPeer : public QWidget {
public:
    explicit ZafDrawPeer(ZafWindowObject* object);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ZafWindowObject* mObject;
};

// The peer of a window: reports moves, resizes, activation and the close box to the kit window.
class ZafWindowPeer : public QWidget {
public:
    explicit ZafWindowPeer(ZafWindow* window);

    ZafWindow* KitWindow() const { return mWindow; }
    // Whether a modal window blocks this one (Qt then drops its close requests).
    bool Blocked() const { return mBlocked; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    ZafWindow* mWindow;
    bool mBlocked = false;
};
