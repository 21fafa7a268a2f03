#pragma once
// The kit's pull-down menu (a window's menu bar) and its pull-down items.
//
// A ZafPullDownMenu is a window whose children are its items, in order, shown left to right across
// the top of the window it is added to. Each ZafPullDownItem holds its drop-down menu of entries,
// which it owns: kit buttons (their text the entry's label, their value the event the entry
// queues) and separators (plain objects, which show as lines). Choosing an enabled entry does what
// pressing its button would: when the button sends when selected, an event whose type is its value
// is queued, aimed at the window that holds the menu bar.
//
// The entries' disabled and selected (checked) flags are the buttons' own; the drop-down menu
// shows them as they are each time it opens. Entry buttons never appear in a window themselves.

#include "platform/kit/ZafWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class QMenu;
class QMenuBar;
class ZafButton;

class ZafPullDownItem : public ZafWindowObject {
public:
    explicit ZafPullDownItem(const char* text);
    ~ZafPullDownItem() override;

    // Takes the entry (a ZafButton for a command, any other object for a separator).
    void AddEntry(ZafWindowObject* entry);
    int32_t EntryCount() const { return static_cast<int32_t>(mEntries.size()); }
    // By index from 0, null out of range.
    ZafWindowObject* Entry(int32_t index) const;

    const char* Text() override;
    ZafError SetText(const char* text) override;

    // Kit-internal.
    QMenu* Menu() const { return mMenu; }
    void SetMenuBar(ZafWindowObject* bar) { mBar = bar; }
    // Brings the Qt menu in step with the entries' flags.
    void SyncEntries();

private:
    std::vector<ZafWindowObject*> mEntries;
    QMenu* mMenu;
    ZafWindowObject* mBar = nullptr;
    std::string mTitle;
};

class ZafPullDownMenu : public ZafWindow {
public:
    // A bar at the top of its window, of the given width until it is placed in a window and then
    // as wide as the window, whenever the window's width changes; its height is the platform's.
    explicit ZafPullDownMenu(int32_t width);
    ~ZafPullDownMenu() override;

    void Add(ZafWindowObject* child) override;
    void Subtract(ZafWindowObject* child) override;
    // The bar's clicks and keys stay with Qt, which opens the drop-down menus itself.
    bool PeerEvent(QWidget* receiver, QEvent* event) override;
    // The height the bar takes at the top of its window.
    static int32_t BarHeight();
};
