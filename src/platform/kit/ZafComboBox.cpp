#include "platform/kit/ZafComboBox.h"

#include <QComboBox>

#include <functional>

namespace {

// Tells the kit object when Qt opens and closes the list; the kit learns of it through its queue.
class ComboPeer : public QComboBox {
public:
    std::function<void(ZafEventType)> notify;
    void showPopup() override {
        QComboBox::showPopup();
        if (notify)
            notify(ZafEvListOpened);
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        if (notify)
            notify(ZafEvListClosed);
    }
};

} // namespace

ZafComboBox::ZafComboBox(int32_t left, int32_t top, int32_t width, int32_t height)
    : ZafWindowObject(left, top, width, height, new ComboPeer) {
    auto* box = static_cast<ComboPeer*>(Peer());
    box->setEditable(false);
    box->notify = [this](ZafEventType type) { Queue(ZafEventStruct(type, this)); };
    // activated comes for the user's choices only, not for the program's.
    QObject::connect(box, &QComboBox::activated, box,
                     [this](int) { Queue(ZafEventStruct(ZafEvEntryPicked, this)); });
}

ZafComboBox::~ZafComboBox() {
    // The peer goes with the base; it must not call back into a half-destroyed object.
    static_cast<ComboPeer*>(Peer())->notify = nullptr;
    QObject::disconnect(Box(), nullptr, nullptr, nullptr);
}

int32_t ZafComboBox::DefaultHeight() {
    QComboBox probe;
    probe.addItem(QStringLiteral("Xg"));
    return probe.sizeHint().height();
}

QComboBox* ZafComboBox::Box() const {
    return static_cast<QComboBox*>(Peer());
}

void ZafComboBox::AddEntry(const char* text) {
    mEntries.emplace_back(text != nullptr ? text : "");
    Box()->addItem(QString::fromUtf8(mEntries.back().c_str()));
}

const char* ZafComboBox::EntryText(int32_t index) const {
    if (index < 0 || index >= EntryCount())
        return nullptr;
    return mEntries[static_cast<size_t>(index)].c_str();
}

void ZafComboBox::SelectEntry(int32_t index) {
    if (index < 0 || index >= EntryCount())
        return;
    Box()->setCurrentIndex(index);
}

int32_t ZafComboBox::CurrentEntry() const {
    return Box()->currentIndex();
}

void ZafComboBox::ShowDropDown(bool show) {
    if (show)
        Box()->showPopup();
    else
        Box()->hidePopup();
}

const char* ZafComboBox::Text() {
    mCurrentText = Box()->currentText().toStdString();
    return mCurrentText.c_str();
}

ZafEventType ZafComboBox::Event(const ZafEventStruct& event) {
    switch (event.type) {
    case ZafEvListOpened:
        mDropDownOpen = true;
        return event.type;
    case ZafEvListClosed:
        mDropDownOpen = false;
        return event.type;
    case ZafEvEntryPicked:
        SetChanged(true);
        return event.type;
    default:
        return ZafWindowObject::Event(event);
    }
}

bool ZafComboBox::PeerEvent(QWidget* receiver, QEvent* event) {
    // The drop-down list is a popup of its own with Qt's grab; its input stays with Qt.
    if (receiver != Peer())
        return false;
    return ZafWindowObject::PeerEvent(receiver, event);
}
