/*
 * Gives a kit window its controls, finds them again by identifier, and turns events into commands
 * for the objects inside it. TranslateEvent reduces an event to one code; DispatchCommand offers
 * that code from the innermost current object upwards, then has the menu brought up to date with
 * whatever the handlers changed. Controls made here pass through AttachToEdges, which makes them
 * children of the window before their distances to its edges are measured. Closing ends in
 * DestroyWindow, which can destroy this object too, so code that runs on afterwards works from
 * local copies. The constructor leaves commands switched off, and OpenWindow switches them on.
 */
#include "ui/TvWindowBase.h"

#include "platform/kit/ZafAttachment.h"
#include "platform/kit/ZafButton.h"
#include "platform/kit/ZafGeometryManager.h"
#include "platform/kit/ZafPrompt.h"
#include "platform/kit/ZafWindow.h"
#include "platform/kit/ZafWindowManager.h"
#include "ui/Commands.h"
#include "ui/EditField.h"
#include "ui/FocusBox.h"
#include "ui/TvMenuBar.h"

#include <cstring>

namespace {

// Searches depth first, going down into children that are windows themselves. The object is only
// compared by address and never followed, so a pointer to something already destroyed may be
// passed.
bool Inside(const ZafWindow* window, const ZafWindowObject* object) {
    for (int32_t i = 0; i < window->ChildCount(); ++i) {
        const ZafWindowObject* child = window->Child(i);
        if (child == object) {
            return true;
        }
        if (auto* inner = dynamic_cast<const ZafWindow*>(child);
            inner != nullptr && Inside(inner, object)) {
            return true;
        }
    }
    return false;
}

} // namespace

// The cast goes sideways from the kit object to the other base of the same window, so it succeeds
// only where a class joins both, as TvWindow does. The object itself is tried first; null gives
// null.
TvWindowBase* FindWindowBase(ZafWindowObject* object) {
    for (ZafWindowObject* o = object; o != nullptr; o = o->Parent()) {
        if (auto* base = dynamic_cast<TvWindowBase*>(o)) {
            return base;
        }
    }
    return nullptr;
}

// The body calls the kit window at once, so it must be constructed before this base. TvWindow
// ensures that by naming ZafWindow first among its bases.
TvWindowBase::TvWindowBase(ZafWindow* window, const char* title, TvWindowBase* owner)
    : mZafWindow(window), mChildWindows(XPtrList::OrderFast), mControls(true, 50) {
    mZafWindow->SetVisible(false);
    mZafWindow->SetCoordinateType(ZafCoordPixels);
    if (title != nullptr) {
        mZafWindow->AddStandardDecorations();
    }
    StopAccepting();
    mZafWindow->SetSelectMultiple(true);
    mOwner = owner;
    // Being on the owner's list is what makes the owner's destructor destroy this window.
    if (mOwner != nullptr) {
        mOwner->mChildWindows.Add(this);
    }
    SetTitle(title);
}

TvWindowBase::~TvWindowBase() {
    if (mOwner != nullptr) {
        mOwner->mChildWindows.Remove(this);
    }
    // The list counts from 1. Each child is taken off before it is destroyed, so the count falls
    // on every pass and the loop ends.
    while (mChildWindows.Count() > 0) {
        auto* child = static_cast<TvWindowBase*>(mChildWindows.Fetch(1));
        mChildWindows.RemoveElement(1);
        // The child must not reach back into this list while it goes.
        child->mOwner = nullptr;
        child->DestroyWindow();
    }
}

// The suffix is added only to a title with text; a null or empty title leaves the caption empty.
void TvWindowBase::SetTitle(const char* title) {
    CUtilStr text(title != nullptr ? title : "");
    if (text.Length() > 0) {
        text.Append(" - Tolvane");
    }
    mZafWindow->SetText(text.GetCStr());
}

// The manager must hold the window before the menu request at the end, which does nothing unless
// this is the manager's current window.
void TvWindowBase::OpenWindow() {
    ZafWindowManager* windows = ZafWindowManager::Instance();
    windows->Center(mZafWindow);
    windows->Add(mZafWindow);
    mZafWindow->SetVisible(true);
    if (mMenuBar != nullptr) {
        mZafWindow->Add(mMenuBar);
    }
    StartAccepting();
    RequestMenuUpdate();
}

// The window pointer is copied because DestroyWindow may delete this object; the last line then
// only asks the manager about an address and reads no member.
bool TvWindowBase::CloseWindow() {
    ZafWindow* window = mZafWindow;
    ZafWindowManager* windows = ZafWindowManager::Instance();
    if (windows->Contains(window) || mOwner != nullptr) {
        DestroyWindow();
    }
    return !windows->Contains(window);
}

// When the window and this base are one object, as in TvWindow, this base is gone on return, so no
// member may be used after the call.
void TvWindowBase::DestroyWindow() {
    ZafWindow* window = mZafWindow;
    ZafWindowManager* windows = ZafWindowManager::Instance();
    if (windows->Contains(window)) {
        windows->Event(ZafEventStruct(ZafEvClose, window));
    } else {
        // The manager destroys only the windows it holds: one that was never opened goes here.
        delete window;
    }
}

ZafPrompt* TvWindowBase::AddLabel(int32_t left, int32_t top, int32_t width, const char* text,
                                  uint32_t id, uint32_t labelFlags, uint32_t attach) {
    auto* label = new ZafPrompt(left, top, width, nullptr);
    label->SetCoordinateType(ZafCoordPixels);
    if (id != 0) {
        // The table hands the pointer back untyped, and GetControl casts it to ZafWindowObject. It
        // must therefore be stored as exactly that type: with several base classes, another base's
        // address could differ.
        mControls.Lookup(id) = static_cast<ZafWindowObject*>(label);
    }
    label->SetOptions(labelFlags);
    if (text != nullptr) {
        label->SetText(text);
    }
    AttachToEdges(label, attach);
    return label;
}

EditField* TvWindowBase::AddEditField(int32_t left, int32_t top, int32_t width, uint32_t id,
                                      uint32_t attach) {
    auto* field = new EditField(left, top, width);
    if (id != 0) {
        mControls.Lookup(id) = static_cast<ZafWindowObject*>(field);
    }
    AttachToEdges(field, attach);
    return field;
}

ZafButton* TvWindowBase::AddButton(int32_t left, int32_t top, int32_t width, int32_t height,
                                   const char* text, uint32_t id, uint32_t attach, bool isDefault) {
    auto* button = new ZafButton(left, top, width, height, text);
    button->SetCoordinateType(ZafCoordPixels);
    // A button with id 0 is not told to send when selected and cannot be found through GetControl.
    if (id != 0) {
        mControls.Lookup(id) = static_cast<ZafWindowObject*>(button);
        button->SetSendWhenSelected(true);
    }
    if (isDefault) {
        button->SetDefault(true);
    }
    // The kit's buttons take the focus from the keyboard (Tab), not from a click, so a click still
    // leaves the focus where it was.
    button->SetValue(static_cast<ZafEventType>(id));
    AttachToEdges(button, attach);
    // Done after attaching, so the button is already a child of the window when it becomes its
    // default.
    if (isDefault) {
        mZafWindow->SetDefaultButton(button);
    }
    return button;
}

void TvWindowBase::AttachToEdges(ZafWindowObject* control, uint32_t attach) {
    if (control == nullptr) {
        return;
    }
    mZafWindow->Add(control);
    ReattachToEdges(control, attach);
}

void TvWindowBase::ReattachToEdges(ZafWindowObject* control, uint32_t attach) {
    if (control == nullptr) {
        return;
    }
    // The manager is made with the first control, even one with no attachment flags, and as a
    // child of the window it is shared by all later ones.
    if (mGeometry == nullptr) {
        mGeometry = new ZafGeometryManager;
        mZafWindow->Add(mGeometry);
    }
    // Old attachments go first, so a control never keeps a distance measured from an earlier
    // region.
    mGeometry->Forget(control);
    const ZafRegionStruct& window = mZafWindow->Region();
    const ZafRegionStruct& region = control->Region();
    // In a window 400 wide, a control whose right is 379 gets distance 21. Flags 2 or 8 alone tie
    // it without stretching; only 2 and 8 together, 10, pass the comparison and stretch it.
    if ((attach & (AttachRight | AttachRightStretch)) != 0) {
        auto* a = new ZafAttachment(control, ZafAttachRight, window.Width() - region.right);
        a->SetStretch((attach & (AttachRight | AttachRightStretch)) ==
                      (AttachRight | AttachRightStretch));
        mGeometry->Add(a);
    }
    if ((attach & (AttachBottom | AttachBottomStretch)) != 0) {
        auto* a = new ZafAttachment(control, ZafAttachBottom, window.Height() - region.bottom);
        a->SetStretch((attach & (AttachBottom | AttachBottomStretch)) ==
                      (AttachBottom | AttachBottomStretch));
        mGeometry->Add(a);
    }
}

// Uses FindEntry, not Lookup, so asking for an unknown identifier adds nothing to the table.
ZafWindowObject* TvWindowBase::GetControl(uint32_t id) const {
    const HashEntry* entry = mControls.FindEntry(id, nullptr);
    return entry != nullptr ? static_cast<ZafWindowObject*>(entry->mValue) : nullptr;
}

// Null text counts as empty, so it clears a field.
void TvWindowBase::SetFieldText(uint32_t id, const char* text) {
    ZafWindowObject* control = GetControl(id);
    const char* wanted = text != nullptr ? text : "";
    if (control != nullptr && std::strcmp(control->Text(), wanted) != 0) {
        control->SetText(wanted);
    }
}

void TvWindowBase::GetFieldText(uint32_t id, CUtilStr& out) {
    if (ZafWindowObject* control = GetControl(id)) {
        out.Wipe();
        out.Append(control->Text());
    }
}

// An unknown identifier is read as empty text, so a result of 0 does not show whether the control
// exists.
int32_t TvWindowBase::GetFieldValue(uint32_t id) {
    CUtilStr text;
    if (ZafWindowObject* control = GetControl(id)) {
        text.Append(control->Text());
    }
    return text.GetValue(1);
}

// The kit takes all four limits together, so the current maximums are passed along unchanged.
void TvWindowBase::SetMinimumSize(int32_t width, int32_t height) {
    mMinWidth = width;
    mMinHeight = height;
    mZafWindow->SetSizeLimits(mMinWidth, mMinHeight, mMaxWidth, mMaxHeight);
}

// The object is remembered even when null, so mFocused always matches the last request. The box is
// created on first use and afterwards only hidden, moved and shown.
void TvWindowBase::SetFocusBox(ZafWindowObject* object) {
    mFocused = object;
    if (object == nullptr) {
        if (mFocusBox != nullptr) {
            mFocusBox->SetVisible(false);
        }
        return;
    }
    if (mFocusBox == nullptr) {
        mFocusBox = new FocusBox;
        mZafWindow->Add(mFocusBox);
    }
    // The box is hidden while it moves and gets its new region, size and redraw as direct events.
    // An object spanning 10 to 109 gives a box from 7 to 112.
    ZafEventStruct region(ZafEvRegion, mFocusBox);
    region.region = object->Region();
    region.region.left -= 3;
    region.region.top -= 3;
    region.region.right += 3;
    region.region.bottom += 3;
    region.atTarget = true;
    mFocusBox->SetVisible(false);
    mFocusBox->Event(region);
    ZafEventStruct size(ZafEvSize, mFocusBox);
    size.atTarget = true;
    mFocusBox->Event(size);
    mFocusBox->SetVisible(true);
    ZafEventStruct redisplay(ZafEvRedisplay, mFocusBox);
    redisplay.atTarget = true;
    mFocusBox->Event(redisplay);
}

namespace {

// Either Shift key counts as Shift; only the three modifier keys take part in a binding.
uint32_t BindingModifiers(uint32_t modifiers) {
    return ((modifiers & ZafModShift) != 0 ? ZafModShift : 0) | (modifiers & ZafModCtrl) |
           (modifiers & ZafModAlt);
}

} // namespace

// Keeps at most one entry for each pair of key and modifiers, packed at the front of the table.
// The scan comes before the check for a full table, so an existing binding can still be replaced
// or removed when all 96 places are taken. Removing a binding that does not exist counts as
// success.
bool TvWindowBase::BindKey(int32_t key, uint32_t modifiers, int32_t command, bool yieldsToFocus) {
    modifiers = BindingModifiers(modifiers);
    for (int32_t i = 0; i < mKeyBindingCount; ++i) {
        KeyBinding& binding = mKeyBindings[i];
        if (binding.key != key || binding.modifiers != modifiers) {
            continue;
        }
        if (command == 0) {
            // The last entry fills the gap, so order is not kept: removing entry 0 of 3 moves
            // entry 2 into its place and leaves a count of 2.
            mKeyBindings[i] = mKeyBindings[--mKeyBindingCount];
        } else {
            binding.command = command;
            binding.yieldsToFocus = yieldsToFocus;
        }
        return true;
    }
    if (command == 0) {
        return true;
    }
    if (mKeyBindingCount == maxKeyBindings) {
        return false;
    }
    mKeyBindings[mKeyBindingCount++] = {key, modifiers, command, yieldsToFocus};
    return true;
}

int32_t TvWindowBase::BoundCommand(int32_t key, uint32_t modifiers, bool keptByFocus) const {
    // The same reduction as in BindKey, so that stored and pressed modifiers compare equal.
    modifiers = BindingModifiers(modifiers);
    for (int32_t i = 0; i < mKeyBindingCount; ++i) {
        const KeyBinding& binding = mKeyBindings[i];
        if (binding.key == key && binding.modifiers == modifiers &&
            !(binding.yieldsToFocus && keptByFocus)) {
            return binding.command;
        }
    }
    return 0;
}

// The first match wins: menu shortcut, then key binding, then the kit's clipboard events, then
// Enter. Anything else keeps the kit's own code, which DispatchCommand turns away if it is not
// above ZafLastKitCode.
int32_t TvWindowBase::TranslateEvent(const ZafEventStruct& event) {
    const int32_t code = mZafWindow->LogicalEvent(event);
    const bool keyPress = event.IsKey() && (event.modifiers & ZafModKeyPress) != 0;
    const bool shortcut = keyPress && (event.modifiers & ZafModCtrl) != 0 && mMenuBar != nullptr;
    if (shortcut) {
        const int32_t command = mMenuBar->FindShortcut(static_cast<int8_t>(event.key));
        if (command != 0) {
            return command;
        }
    }
    if (keyPress && mKeyBindingCount > 0) {
        // The focused object is asked, as it is the one that would use the key.
        const ZafWindowObject* current = mZafWindow->InnermostCurrent();
        const bool kept = current != nullptr && current->KeepsKey(event.key, event.modifiers);
        const int32_t command = BoundCommand(event.key, event.modifiers, kept);
        if (command != 0) {
            return command;
        }
    }
    switch (code) {
    case ZafEvCopy:
        return cmdCopy;
    case ZafEvPaste:
        return cmdPaste;
    case ZafEvCut:
        return cmdCut;
    default:
        break;
    }
    // The shortcut flag means Ctrl was held in a window with a menu bar, whether or not a shortcut
    // matched. Ctrl+Enter is therefore not cmdEnter there, but it is in a window without a menu
    // bar.
    if (keyPress && !shortcut && event.key == ZafKeyEnter) {
        return cmdEnter;
    }
    return code;
}

bool TvWindowBase::DispatchCommand(int32_t code) {
    if (code <= ZafLastKitCode || !mAccepting) {
        return false;
    }
    // Everything the walk needs after a handler ran is copied out first: the handler may destroy
    // the window, and this base with it.
    ZafWindow* window = mZafWindow;
    ZafWindowManager* windows = ZafWindowManager::Instance();
    ZafWindow* top = window->TopWindow();
    // Absence from the manager proves destruction only for a window it held at the start; without
    // this flag, one it never held would seem destroyed after the first handler.
    const bool managed = windows->Contains(top);
    ZafWindowObject* object = window->InnermostCurrent();
    if (object == nullptr) {
        object = window;
    }
    bool handled = false;
    while (object != nullptr && !handled) {
        // Objects that are not Messagers are passed over, and the walk goes on to their parent.
        if (auto* messager = dynamic_cast<Messager*>(object)) {
            handled = messager->HandleMessage(code, nullptr);
            if (managed && !windows->Contains(top)) {
                return handled;
            }
            // Enter is the first receiver's alone: a field that answers it keeps it from the
            // window, and one that does not leaves it to the default button.
            if (code == cmdEnter) {
                break;
            }
        }
        if (handled) {
            break;
        }
        object = object->Parent();
    }
    // Reached whether or not anyone took the command. RequestMenuUpdate uses members, so it runs
    // only while the manager still holds the top window.
    if (windows->Contains(top)) {
        RequestMenuUpdate();
    }
    return handled;
}

// Exit and close stay enabled whatever has the focus, and checkMark is left untouched for them.
bool TvWindowBase::IsItemEnabled(int32_t code, bool* checkMark) {
    if (code == ZafEvExit || code == cmdClose) {
        return true;
    }
    return MenuItemEnabler::IsItemEnabled(code, checkMark);
}

void TvWindowBase::RequestMenuUpdate() {
    if (mMenuBar == nullptr) {
        return;
    }
    // Only the window base nearest the manager's current window refreshes its menu; a window in
    // the background returns here.
    ZafWindow* current = ZafWindowManager::Instance()->CurrentWindow();
    if (current == nullptr || FindWindowBase(current) != this) {
        return;
    }
    // The kit keeps every current object a child of its window, so the innermost one is always
    // inside this window.
    ZafWindowObject* object = mZafWindow->InnermostCurrent();
    if (object == nullptr) {
        object = mZafWindow;
    }
    // The cast gives null when the innermost object is not a MenuItemEnabler, and UpdateMenuItems
    // receives that null.
    mMenuBar->UpdateMenuItems(dynamic_cast<MenuItemEnabler*>(object));
}

// The window's kit parent comes next, so the search for an enabler can continue beyond this
// window.
ZafWindowObject* TvWindowBase::GetEnablerParent() {
    return mZafWindow->Parent();
}

bool TvWindowBase::HoldsObject(const ZafWindowObject* object) const {
    return object != nullptr && (object == mZafWindow || Inside(mZafWindow, object));
}
