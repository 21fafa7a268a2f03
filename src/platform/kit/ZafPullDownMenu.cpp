/*
 * Builds a menu bar on Qt's QMenuBar and QMenu and turns the user's choices into queued kit
 * events. An item keeps one QAction for each entry, in the same order, and SyncEntries relies on
 * that pairing to copy the buttons' text and flags into the menu. A chosen action reaches the
 * event queue only while its item is linked to a bar, which ZafPullDownMenu::Add does and Subtract
 * undoes. The bar's peer watches its parent widget and reports width changes back, so that the
 * kit's region follows.
 */
#include "platform/kit/ZafPullDownMenu.h"

#include "platform/kit/ZafButton.h"
#include "platform/kit/ZafEventManager.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>

#include <functional>

namespace {

// A menu bar that spans the widget it is placed in, across every resize of that widget.
class MenuBarPeer : public QMenuBar {
public:
    std::function<void(int)> widthChanged;

protected:
    // Moves the resize filter from the old parent to the new one. At ParentAboutToChange
    // parentWidget() is still the old parent; at ParentChange it is already the new one.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ParentAboutToChange && parentWidget() != nullptr)
            parentWidget()->removeEventFilter(this);
        if (event->type() == QEvent::ParentChange && parentWidget() != nullptr) {
            parentWidget()->installEventFilter(this);
            Follow();
        }
        return QMenuBar::event(event);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            Follow();
        return QMenuBar::eventFilter(watched, event);
    }

private:
    // Does nothing while the widths agree, or while no callback is set, as before the constructor
    // sets it and after the destructor clears it.
    void Follow() {
        if (widthChanged && parentWidget() != nullptr && parentWidget()->width() != width())
            widthChanged(parentWidget()->width());
    }
};

} // namespace

ZafPullDownItem::ZafPullDownItem(const char* text)
    : ZafWindowObject(0, 0, 0, 0, nullptr), mMenu(new QMenu) {
    SetText(text);
    QObject::connect(mMenu, &QMenu::aboutToShow, mMenu, [this] { SyncEntries(); });
}

ZafPullDownItem::~ZafPullDownItem() {
    // The menu goes first, taking along the actions whose handlers hold pointers to the entries;
    // the entries follow, last added first.
    delete mMenu;
    for (auto it = mEntries.rbegin(); it != mEntries.rend(); ++it)
        delete *it;
}

void ZafPullDownItem::AddEntry(ZafWindowObject* entry) {
    if (entry == nullptr)
        return;
    // Every path from here adds exactly one action, a separator included, so an entry and its
    // action share an index.
    mEntries.push_back(entry);
    auto* button = dynamic_cast<ZafButton*>(entry);
    if (button == nullptr) {
        mMenu->addSeparator();
        return;
    }
    QAction* action = mMenu->addAction(QString::fromUtf8(button->Text()));
    // The button's flags and value are read when the action is triggered, so changes made after
    // AddEntry count.
    QObject::connect(action, &QAction::triggered, mMenu, [this, button] {
        if (button->Disabled() || !button->SendWhenSelected() || mBar == nullptr)
            return;
        ZafWindowObject* window = mBar->TopWindow();
        ZafEventManager::Instance()->Put(ZafEventStruct(button->Value(), window));
    });
    SyncEntries();
}

ZafWindowObject* ZafPullDownItem::Entry(int32_t index) const {
    if (index < 0 || index >= EntryCount())
        return nullptr;
    return mEntries[static_cast<size_t>(index)];
}

const char* ZafPullDownItem::Text() {
    return mTitle.c_str();
}

ZafError ZafPullDownItem::SetText(const char* text) {
    mTitle = text != nullptr ? text : "";
    mMenu->setTitle(QString::fromUtf8(mTitle.c_str()));
    return ZafErrorNone;
}

void ZafPullDownItem::SyncEntries() {
    const QList<QAction*> actions = mMenu->actions();
    for (int i = 0; i < actions.size() && i < EntryCount(); ++i) {
        auto* button = dynamic_cast<ZafButton*>(mEntries[static_cast<size_t>(i)]);
        if (button == nullptr)
            continue;
        QAction* action = actions[i];
        action->setText(QString::fromUtf8(button->Text()));
        action->setEnabled(!button->Disabled());
        // Only a checked entry shows the check column, as an unchecked one would show a box.
        action->setCheckable(button->Selected());
        action->setChecked(button->Selected());
    }
}

ZafPullDownMenu::ZafPullDownMenu(int32_t width)
    : ZafWindow(0, 0, width, BarHeight(), new MenuBarPeer) {
    static_cast<MenuBarPeer*>(Peer())->widthChanged = [this](int parentWidth) {
        ZafRegionStruct region = Region();
        // Region edges are inclusive: with left 0, a parent 640 wide gives right 639.
        region.right = region.left + parentWidth - 1;
        SetRegion(region);
    };
    Peer()->setFocusPolicy(Qt::NoFocus);
    SetNoncurrent(true);
}

ZafPullDownMenu::~ZafPullDownMenu() {
    // The callback holds this object's pointer, so it is cleared before the base destructors run
    // and a late resize cannot call into a half-destroyed window.
    static_cast<MenuBarPeer*>(Peer())->widthChanged = nullptr;
}

void ZafPullDownMenu::Add(ZafWindowObject* child) {
    ZafWindow::Add(child);
    if (auto* item = dynamic_cast<ZafPullDownItem*>(child)) {
        item->SetMenuBar(this);
        static_cast<QMenuBar*>(Peer())->addMenu(item->Menu());
    }
}

void ZafPullDownMenu::Subtract(ZafWindowObject* child) {
    if (auto* item = dynamic_cast<ZafPullDownItem*>(child)) {
        // The drop-down leaves the bar while the item is still a child here. Without a bar, the
        // item's actions queue nothing.
        static_cast<QMenuBar*>(Peer())->removeAction(item->Menu()->menuAction());
        item->SetMenuBar(nullptr);
    }
    ZafWindow::Subtract(child);
}

bool ZafPullDownMenu::PeerEvent(QWidget*, QEvent*) {
    return false;
}

int32_t ZafPullDownMenu::BarHeight() {
    // Measures a throwaway bar holding one menu, because an empty bar's size hint has no item
    // height in it. It makes a widget, so the QApplication must exist.
    QMenuBar probe;
    probe.addMenu(QStringLiteral("File"));
    return probe.sizeHint().height();
}
