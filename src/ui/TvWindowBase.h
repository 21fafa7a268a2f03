#pragma once

// What every framework window adds to its kit window: controls kept by four-character identifier
// and built with one call each, the title with its suffix, the windows it owns, size limits, the
// focus box, and the translation and dispatch of commands.
//
// Ownership: the kit window owns the controls, the geometry manager and the focus box (they are
// its children); mControls only finds them. The base owns the window bases in mChildWindows and
// closes them when it goes. The window manager owns the window once it is opened; before that an
// owned window is its owner's, and a window with no owner its maker's.
//
// Commands: a window base takes none until OpenWindow (mAccepting is clear). DispatchCommand
// offers a command above ZafLastKitCode to the innermost current object and then to each parent in
// turn, until a Messager takes it; with no current object the window itself is offered it. Enter
// (cmdEnter) goes to the first Messager on that way only: a plain field passes it to its window,
// a field that is a Messager keeps it. A handler may close the window: dispatch then stops at once
// and touches nothing more.
//
// Buttons made here may take the focus from the keyboard (Tab reaches them); a click leaves the
// focus where it was.
//
// Attachment flags: AttachRight ties a control to the right edge, AttachRightStretch with it
// stretches it; AttachBottom ties it to the bottom edge, AttachBottomStretch with it stretches it;
// either stretch flag alone acts as its edge's flag. AttachToEdges gives the kit's geometry
// manager an attachment of type ZafAttachRight or ZafAttachBottom for each. The distances are
// taken when the control is added, so add controls once the window has its initial size.

#include "platform/kit/ZafEvent.h"
#include "ui/MenuItemEnabler.h"
#include "ui/Messager.h"
#include "util/CUtilStr.h"
#include "util/Hashtable.h"
#include "util/XPtrList.h"

#include <cstdint>

class EditField;
class FocusBox;
class TvMenuBar;
class ZafButton;
class ZafGeometryManager;
class ZafPrompt;
class ZafWindow;
class ZafWindowObject;

constexpr uint32_t AttachRight = 2;
constexpr uint32_t AttachRightStretch = 8;
constexpr uint32_t AttachBottom = 1;
constexpr uint32_t AttachBottomStretch = 4;

class TvWindowBase : public Messager, public MenuItemEnabler {
public:
    // title may be null (no decorations); owner may be null.
    TvWindowBase(ZafWindow* window, const char* title, TvWindowBase* owner);
    virtual ~TvWindowBase();

    void SetTitle(const char* title);
    void OpenWindow();
    // True when the window manager no longer holds the window. An opened window, and an owned
    // one whether opened or not, is destroyed by the time this returns: the caller must not touch
    // this base afterwards. A window with no owner that was never opened is left to its maker.
    bool CloseWindow();

    ZafPrompt* AddLabel(int32_t left, int32_t top, int32_t width, const char* text, uint32_t id,
                        uint32_t labelFlags, uint32_t attach);
    EditField* AddEditField(int32_t left, int32_t top, int32_t width, uint32_t id, uint32_t attach);
    ZafButton* AddButton(int32_t left, int32_t top, int32_t width, int32_t height, const char* text,
                         uint32_t id, uint32_t attach, bool isDefault);
    void AttachToEdges(ZafWindowObject* control, uint32_t attach);
    // Attaches a control already in the window again, from the region it has now, in place of
    // its attachments before (after the window has moved or resized it on purpose).
    void ReattachToEdges(ZafWindowObject* control, uint32_t attach);

    // Nothing for an unknown identifier or an equal text.
    void SetFieldText(uint32_t id, const char* text);
    // Leaves out alone for an unknown identifier.
    void GetFieldText(uint32_t id, CUtilStr& out);
    // The text read as a decimal number, a fraction rounded; 0 for none.
    int32_t GetFieldValue(uint32_t id);
    // The control stored under id, or null.
    ZafWindowObject* GetControl(uint32_t id) const;

    // The least size of the window (client area); the window system holds the user to it too.
    void SetMinimumSize(int32_t width, int32_t height);

    // Puts the focus box around object (its region widened by 3 on every side), or hides it.
    void SetFocusBox(ZafWindowObject* object);

    // Key bindings: TranslateEvent turns a press of key (a ZafKey... value or a character; with
    // Ctrl a letter is its capital) with exactly the modifiers given (ZafModShift, ZafModCtrl,
    // ZafModAlt, or 0) into command, for windows with or without a menu bar; a menu shortcut of
    // the same key wins. A binding made yieldsToFocus gives way while the focused object keeps
    // the key (ZafWindowObject::KeepsKey): a text field keeps the keys it types and edits with
    // (Space and the other characters, Backspace, Delete, Left, Right, Home, End), a text pane
    // those and Up, Down and the page keys, a button its plain Space and Enter; other objects keep
    // none, so the binding is the window's there. Binding a key again replaces its command;
    // command 0 removes the binding. False when the table is full.
    static constexpr int32_t maxKeyBindings = 96;
    bool BindKey(int32_t key, uint32_t modifiers, int32_t command, bool yieldsToFocus = false);
    // The command bound to a press of key with modifiers, or 0; keptByFocus says whether the
    // focused object keeps the key.
    int32_t BoundCommand(int32_t key, uint32_t modifiers, bool keptByFocus) const;

    int32_t TranslateEvent(const ZafEventStruct& event);
    bool DispatchCommand(int32_t code);

    bool IsItemEnabled(int32_t code, bool* checkMark) override;
    void RequestMenuUpdate() override;
    ZafWindowObject* GetEnablerParent() override;

    ZafWindow* GetZafWindow() const { return mZafWindow; }
    TvMenuBar* GetMenuBar() const { return mMenuBar; }
    // Takes the menu bar (the window owns it once opened); set it before OpenWindow.
    void SetMenuBar(TvMenuBar* menuBar) { mMenuBar = menuBar; }

protected:
    // Whether object is this window or lies inside it (no pointer is followed but the window's
    // own), so that a remembered object that has gone is never touched.
    bool HoldsObject(const ZafWindowObject* object) const;

    ZafWindow* mZafWindow;
    ZafGeometryManager* mGeometry = nullptr;
    TvWindowBase* mOwner = nullptr;
    XPtrList mChildWindows;
    TvMenuBar* mMenuBar = nullptr;
    Hashtable mControls;
    int32_t mMinHeight = 50;
    int32_t mMinWidth = 90;
    int32_t mMaxHeight = 32700;
    int32_t mMaxWidth = 32700;
    FocusBox* mFocusBox = nullptr;
    ZafWindowObject* mFocused = nullptr;
    ZafWindowObject* mLastFocused = nullptr;

private:
    struct KeyBinding {
        int32_t key;
        uint32_t modifiers;
        int32_t command;
        bool yieldsToFocus;
    };

    // Destroys the window: through the window manager when it holds it, at once otherwise.
    void DestroyWindow();

    KeyBinding mKeyBindings[maxKeyBindings] = {};
    int32_t mKeyBindingCount = 0;
};

// The nearest TvWindowBase among object and its kit ancestors, or null.
TvWindowBase* FindWindowBase(ZafWindowObject* object);
