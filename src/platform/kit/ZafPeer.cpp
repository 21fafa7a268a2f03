#include "platform/kit/ZafPeer.h"

#include "platform/kit/ZafCloseWatch.h"
#include "platform/kit/ZafDisplay.h"
#include "platform/kit/ZafEventManager.h"
#include "platform/kit/ZafWindow.h"
#include "platform/kit/ZafWindowManager.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTimer>

namespace {

bool forwarding = false;
bool teardown = false;

int blinkTimeout = zafpeer::kCursorBlinkTimeout;

// Sits on the Qt application: every input event passes here before its receiver sees it.
//
// It also stops the text cursor's blinking once no key or button has been pressed for
// blinkTimeout ms, and starts it again at the next press or focus change: a blinking cursor is a
// timer that wakes the program twice a second, however long the user is away.
class Bridge : public QObject {
public:
    Bridge() {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            KeepBlinking();
            FocusMoved(now);
        });
        mBlinkTimer.setSingleShot(true);
        connect(&mBlinkTimer, &QTimer::timeout, this, [this] { StopBlinking(); });
        KeepBlinking();
    }

    void KeepBlinking() {
        if (mFlashTime >= 0) {
            QGuiApplication::styleHints()->setCursorFlashTime(mFlashTime);
            mFlashTime = -1;
        }
        mBlinkTimer.start(blinkTimeout);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (forwarding || !watched->isWidgetType()) {
            return false;
        }
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress) {
            KeepBlinking();
        }
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Leave:
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return zafpeer::FileDropEvent(static_cast<QWidget*>(watched), event);
        default:
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        ZafWindowObject* object = ZafWindowObject::ObjectOfWidget(widget);
        return object != nullptr && object->PeerEvent(widget, event);
    }

private:
    void StopBlinking() {
        // Flash time 0 is Qt's steady cursor; the text controls follow the change at once.
        mFlashTime = QGuiApplication::styleHints()->cursorFlashTime();
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    }

    QTimer mBlinkTimer;
    int mFlashTime = -1; // Qt's flash time while the blinking is stopped; -1 while it runs

    // Focus that Qt moved (a click, Tab) becomes a kit event, so that the kit's current object
    // changes in the loop like everything else. Focus the kit gave itself is already current.
    static void FocusMoved(QWidget* now) {
        if (teardown || now == nullptr) {
            return;
        }
        ZafWindowObject* object = ZafWindowObject::ObjectOfWidget(now);
        if (object == nullptr || dynamic_cast<ZafWindow*>(object) != nullptr) {
            return;
        }
        ZafWindow* window = object->ParentWindow();
        if (window == nullptr || (window->Current() == object && object->Focus())) {
            return;
        }
        ZafEventManager::Instance()->Put(ZafEventStruct(ZafEvFocusGained, object));
    }
};

constexpr char kAccessRoleProperty[] = "zafAccessRole";

// The peers of drawn objects and windows are plain widgets, which Qt presents as anonymous
// containers; the role the kit recorded on one makes it an image or a frame instead.
// A status line: Qt's label interface would name it by its accessible name, where a screen reader
// reads a status bar's name as what it says.
class StatusBarAccessible : public QAccessibleWidget {
public:
    explicit StatusBarAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StatusBar) {}

    QString text(QAccessible::Text type) const override {
        const auto* label = static_cast<const QLabel*>(widget());
        if (type == QAccessible::Name) {
            const QVariant spoken = label->property(zafpeer::kSpokenProperty);
            return spoken.isValid() ? spoken.toString() : label->text();
        }
        if (type == QAccessible::Description)
            return label->accessibleName();
        return QAccessibleWidget::text(type);
    }
};

QAccessibleInterface* KitAccessible(const QString& className, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    const QVariant role = object->property(kAccessRoleProperty);
    if (!role.isValid()) {
        return nullptr;
    }
    if (static_cast<ZafAccessRole>(role.toInt()) == ZafAccessRole::StatusBar) {
        auto* label = qobject_cast<QLabel*>(object);
        return label != nullptr ? new StatusBarAccessible(label) : nullptr;
    }
    if (className != QLatin1String("QWidget")) {
        return nullptr;
    }
    QAccessible::Role qtRole = QAccessible::Client;
    switch (static_cast<ZafAccessRole>(role.toInt())) {
    case ZafAccessRole::Image:
        qtRole = QAccessible::Graphic;
        break;
    case ZafAccessRole::Frame:
        qtRole = QAccessible::Window;
        break;
    case ZafAccessRole::Container:
    case ZafAccessRole::StatusBar:
        break;
    }
    return new QAccessibleWidget(static_cast<QWidget*>(object), qtRole);
}

} // namespace

namespace zafpeer {

void SetAccessRole(QWidget* widget, int role) {
    widget->setProperty(kAccessRoleProperty, role);
    // Qt keeps the interface it made for a widget (setting a name makes one); the next question
    // must reach the kit's factory with the new role.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

bool CloseRequested(QWidget* peer) {
    auto* windowPeer = dynamic_cast<ZafWindowPeer*>(peer);
    if (windowPeer == nullptr || !windowPeer->Blocked()) {
        return false;
    }
    ZafEventManager::Instance()->Put(ZafEventStruct(ZafEvClose, windowPeer->KitWindow()));
    return true;
}

namespace {
AnnounceHook announceHook = nullptr;
} // namespace

void Announce(QAccessibleEvent* event) {
    if (announceHook != nullptr) {
        announceHook(event);
    }
    QAccessible::updateAccessibility(event);
}

void SetAnnounceHook(AnnounceHook hook) {
    announceHook = hook;
}

void Bind(QWidget* widget, ZafWindowObject* object) {
    widget->setProperty(zafpeer::kObjectProperty,
                        QVariant::fromValue(reinterpret_cast<quintptr>(object)));
}

namespace {
// Goes with the Qt application it sits on; a later application gets its own.
QPointer<Bridge> bridge;
} // namespace

void SetCursorBlinkTimeout(int ms) {
    blinkTimeout = ms;
    if (bridge != nullptr)
        bridge->KeepBlinking();
}

void EnsureBridge() {
    if (bridge == nullptr && qApp != nullptr) {
        bridge = new Bridge;
        bridge->setParent(qApp);
        qApp->installEventFilter(bridge);
        QAccessible::installFactory(&KitAccessible);
        InstallCloseWatch();
    }
}

ForwardScope::ForwardScope() : mRollback(forwarding, true) {}
ForwardScope::~ForwardScope() = default;
TeardownScope::TeardownScope() : mRollback(teardown, true) {}
TeardownScope::~TeardownScope() = default;

} // namespace zafpeer

ZafDrawPeer::ZafDrawPeer(ZafWindowObject* object) : mObject(object) {
    zafpeer::Bind(this, object);
}

void ZafPaintCover::Stroking() {
    PaintBare();
}

void ZafPaintCover::PaintBare() {
    if (!opaque || barePainted || painter == nullptr)
        return;
    barePainted = true;
    for (const QRect& rect : area - copies - fills)
        painter->fillRect(rect, background);
}

namespace {

// What Qt paints beneath a widget that is not opaque: the background of the nearest ancestor that
// paints its own.
QBrush BackgroundBeneath(const QWidget* widget) {
    for (const QWidget* w = widget->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (w->isWindow() || w->autoFillBackground())
            return w->palette().brush(w->backgroundRole());
    }
    return widget->palette().brush(widget->backgroundRole());
}

} // namespace

void ZafDrawPeer::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    ZafPaintCover cover;
    cover.area = event->region();
    cover.opaque = testAttribute(Qt::WA_OpaquePaintEvent);
    cover.painter = &painter;
    if (cover.opaque)
        cover.background = BackgroundBeneath(this);
    ZafDisplay* display = ZafDisplay::Instance();
    display->BeginPaint(mObject, &painter, &cover);
    mObject->Draw(ZafEventStruct(ZafEvRedisplay, mObject), ZafEvRedisplay);
    display->EndPaint();
    cover.PaintBare();
}

ZafWindowPeer::ZafWindowPeer(ZafWindow* window) : mWindow(window) {
    zafpeer::Bind(this, window);
}

bool ZafWindowPeer::event(QEvent* event) {
    if (event->type() == QEvent::WindowBlocked) {
        mBlocked = true;
    } else if (event->type() == QEvent::WindowUnblocked) {
        mBlocked = false;
    }
    return QWidget::event(event);
}

void ZafWindowPeer::closeEvent(QCloseEvent* event) {
    // The kit decides: the close box only asks, through the queue, like any other input.
    event->ignore();
    ZafEventManager::Instance()->Put(ZafEventStruct(ZafEvClose, mWindow));
}

void ZafWindowPeer::resizeEvent(QResizeEvent*) {
    if (isWindow()) {
        mWindow->PeerResized(width(), height());
    }
}

void ZafWindowPeer::moveEvent(QMoveEvent*) {
    if (isWindow()) {
        mWindow->PeerMoved(geometry().x(), geometry().y());
    }
}

void ZafWindowPeer::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isWindow() && !teardown) {
        ZafEventManager::Instance()->Put(
            ZafEventStruct(isActiveWindow() ? ZafEvFocusGained : ZafEvFocusLost, mWindow));
    }
    QWidget::changeEvent(event);
}
