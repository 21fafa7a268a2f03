#pragma once

// The kit's event record, its event codes and its region record.
//
// An event's type is either one of the kit's own codes (negative system and logical events, small
// positive device and logical codes; every kit code is 10000 or below) or a command code that a
// button puts into the queue (its value, normally a four-character code above 10000).
//
// Raw input comes as two device types, ZafEvKey and ZafEvMouse; an object's LogicalEvent turns
// them into logical codes (ZafEvSelect, ZafEvLeftPress, ZafEvDoubleClick, ZafEvCut, ...) and
// leaves every other event its own type.
//
// Events are aimed at a kit object (target). The window manager hands an event to the target's
// top-level window; the window's handler sees it first and the kit's usual window handling passes
// it on to the target (marking it atTarget, so that a target that hands it back up to its parent
// is not sent it again). An event with no target goes to the current window.
//
// Regions are inclusive and in pixels: right = left + width - 1. A child's region is relative to
// its parent's client area; a window's region is its client area on the screen.

#include <cstdint>
#include <memory>

class ZafWindowObject;
// The Qt input an event was made from (kit-internal, ZafPeer.h).
struct ZafNativeEvent;

using ZafEventType = int32_t;
using ZafLogicalEvent = int32_t;
// The kit's result code of an operation: 0 for success.
using ZafError = int32_t;

constexpr ZafError ZafErrorNone = 0;

// System and logical events.
constexpr ZafEventType ZafEvNoWindow = -3;       // the window manager's answer: no window left
constexpr ZafEventType ZafEvClose = -11;         // close the target window (removes, destroys)
constexpr ZafEventType ZafEvRedisplay = -17;     // repaint the whole object
constexpr ZafEventType ZafEvRedisplayArea = -16; // repaint (the kit repaints the whole object)
constexpr ZafEventType ZafEvCut = -29;
constexpr ZafEventType ZafEvPaste = -30;
constexpr ZafEventType ZafEvCopy = -31;
constexpr ZafEventType ZafEvExit = -32;      // exit request; accepted by the window manager
constexpr ZafEventType ZafEvRegion = -200;   // take event.region as the object's region
constexpr ZafEventType ZafEvGeometry = -201; // recompute the geometry of the content
constexpr ZafEventType ZafEvDragBegin = -409;
constexpr ZafEventType ZafEvDragEnd = -410; // the drag ended without a drop
constexpr ZafEventType ZafEvDragMove = -411;
constexpr ZafEventType ZafEvDrop = -412;
constexpr ZafEventType ZafEvDialogFirst = -2999; // dialog end events -2999 to -2993
constexpr ZafEventType ZafEvDialogLast = -2993;
constexpr ZafEventType ZafEvFocusGained = -3502;
constexpr ZafEventType ZafEvFocusLost = -3503;
constexpr ZafEventType ZafEvSize = -3504; // the object's size has changed
constexpr ZafEventType ZafEvDragLeave = -3510;
constexpr ZafEventType ZafEvListOpened = -3515;
constexpr ZafEventType ZafEvListClosed = -3516;

// Raw device events.
constexpr ZafEventType ZafEvKey = 10;
constexpr ZafEventType ZafEvMouse = 20;

// Logical input codes.
constexpr ZafLogicalEvent ZafEvSelect = 1002; // Enter on an object
constexpr ZafLogicalEvent ZafEvLeftPress = 1003;
constexpr ZafLogicalEvent ZafEvDoubleClick = 1012;
constexpr ZafLogicalEvent ZafEvNone = 9999; // the event means nothing to the object

// The highest kit code; anything above is a command.
constexpr ZafEventType ZafLastKitCode = 10000;

// Modifier flags of key and mouse events (ZafEventStruct::modifiers).
constexpr uint32_t ZafModShift = 3; // either Shift key
constexpr uint32_t ZafModCtrl = 4;
constexpr uint32_t ZafModAlt = 8;
constexpr uint32_t ZafModKeyPress = 0x200; // a key went down (clear: it went up)
constexpr uint32_t ZafModDoubleClick = 0x800;

// Mouse flags (ZafEventStruct::mouseFlags).
constexpr uint32_t ZafMouseLeftDown = 0x100;
constexpr uint32_t ZafMouseRightDown = 0x200;
constexpr uint32_t ZafMouseLeftChange = 0x1000; // with ZafMouseLeftDown a press, else a release
constexpr uint32_t ZafMouseMove = 0x4000;       // the pointer moved; no button changed
// The pointer left the object (sent only to objects that track the pointer: SetMouseTracking).
constexpr uint32_t ZafMouseLeave = 0x8000;

// Key values of keys that have no character (ZafEventStruct::key for ZafEvKey). Keys with a
// character carry it (Latin-1); with Ctrl held a letter carries its capital.
constexpr int32_t ZafKeyBackspace = 8;
constexpr int32_t ZafKeyTab = 9;
constexpr int32_t ZafKeyEnter = 13;
constexpr int32_t ZafKeyEscape = 27;
constexpr int32_t ZafKeyDelete = 127;
constexpr int32_t ZafKeyLeft = 0x101;
constexpr int32_t ZafKeyRight = 0x102;
constexpr int32_t ZafKeyUp = 0x103;
constexpr int32_t ZafKeyDown = 0x104;
constexpr int32_t ZafKeyHome = 0x105;
constexpr int32_t ZafKeyEnd = 0x106;
constexpr int32_t ZafKeyPageUp = 0x107;
constexpr int32_t ZafKeyPageDown = 0x108;
// The function keys F1 to F12: ZafKeyF1 + n - 1 for Fn.
constexpr int32_t ZafKeyF1 = 0x110;
constexpr int32_t ZafKeyF11 = ZafKeyF1 + 10;
constexpr int32_t ZafKeyOther = 0x1FF; // any other key without a character

// The kit's height of one-line objects (labels, fields) when the caller gives none.
constexpr int32_t ZafLineHeight = 21;

struct ZafRegionStruct {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = -1;
    int32_t bottom = -1;

    int32_t Width() const { return right - left + 1; }
    int32_t Height() const { return bottom - top + 1; }
    bool operator==(const ZafRegionStruct&) const = default;
};

struct ZafPositionStruct {
    int32_t x = 0;
    int32_t y = 0;
};

struct ZafEventStruct {
    ZafEventType type = 0;
    ZafWindowObject* target = nullptr;
    bool atTarget = false; // the kit has handed the event to its target already

    // ZafEvRegion: the new region.
    ZafRegionStruct region;
    // ZafEvKey, ZafEvMouse: position in the target's coordinates, flags.
    ZafPositionStruct position;
    int32_t key = 0;
    uint32_t modifiers = 0;
    uint32_t mouseFlags = 0;
    // Any event: data the sender attaches (not owned).
    void* data = nullptr;

    // The Qt input this event was made from; the kit's usual handling hands it to the widget that
    // received it. Null for events the program makes.
    std::shared_ptr<ZafNativeEvent> native;

    ZafEventStruct() = default;
    explicit ZafEventStruct(ZafEventType t, ZafWindowObject* to = nullptr) : type(t), target(to) {}

    bool IsKey() const { return type == ZafEvKey; }
    bool IsMouse() const { return type == ZafEvMouse; }
};
