#include "platform/win32/User.h"

#include <QApplication>
#include <QCursor>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <QWidget>

#include <map>
#include <memory>
#include <utility>

namespace win32 {
namespace {

using TimerKey = std::pair<HWND, UINT_PTR>;

struct UserState {
    std::map<TimerKey, std::unique_ptr<QTimer>> timers;
    UINT_PTR nextId = 1;
    testing::MessageBoxHook messageBoxHook;
    HCURSOR current = nullptr; // null until the first SetCursor: the arrow
    const char* hookDetail = "";
    HWND hookOwner = nullptr;
};

UserState& State() {
    static UserState* state = new UserState;
    return *state;
}

struct CursorName {
    UINT_PTR id;
    Qt::CursorShape shape;
};

constexpr CursorName kCursors[] = {{32512, Qt::ArrowCursor},       {32513, Qt::IBeamCursor},
                                   {32514, Qt::WaitCursor},        {32515, Qt::CrossCursor},
                                   {32646, Qt::SizeAllCursor},     {32648, Qt::ForbiddenCursor},
                                   {32649, Qt::PointingHandCursor}};

constexpr int kScrollBarThickness = 16;

// A cursor handle is its resource number; nothing is allocated for it.
HCURSOR HandleOf(UINT_PTR id) {
    return reinterpret_cast<HCURSOR>(id);
}

} // namespace

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT periodMs, TIMERPROC routine) {
    if (QCoreApplication::instance() == nullptr) {
        return 0;
    }
    UserState& s = State();
    const UINT_PTR timerId = window == nullptr ? s.nextId++ : id;
    if (window != nullptr && timerId == 0) {
        return 0;
    }
    auto& timer = s.timers[TimerKey{window, timerId}];
    if (!timer) {
        timer = std::make_unique<QTimer>();
    }
    timer->disconnect();
    if (routine != nullptr) {
        QObject::connect(timer.get(), &QTimer::timeout, [window, timerId, routine] {
            routine(window, 0x0113, timerId, 0); // WM_TIMER
        });
    }
    timer->start(static_cast<int>(periodMs));
    return timerId;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    return State().timers.erase(TimerKey{window, id}) > 0 ? TRUE : FALSE;
}

namespace {

// The top-level widget that owner names, or null: a handle is taken only when it is one of the
// application's windows now, so a stale one can do no harm.
QWidget* OwnerWidget(HWND owner) {
    if (owner == nullptr) {
        return nullptr;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (reinterpret_cast<HWND>(widget) == owner) {
            return widget;
        }
    }
    return nullptr;
}

// Made in one place for the real box and its test shape.
void BuildBox(QMessageBox& box, HWND owner, LPCSTR text, LPCSTR detail, LPCSTR caption, UINT type) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (type & 0xF0) {
    case MB_ICONERROR:
        icon = QMessageBox::Critical;
        break;
    case MB_ICONQUESTION:
        icon = QMessageBox::Question;
        break;
    case MB_ICONWARNING:
        icon = QMessageBox::Warning;
        break;
    case MB_ICONINFORMATION:
        icon = QMessageBox::Information;
        break;
    default:
        break;
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (type & 0x0F) {
    case MB_OKCANCEL:
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case MB_YESNOCANCEL:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    case MB_YESNO:
        buttons = QMessageBox::Yes | QMessageBox::No;
        break;
    default:
        break;
    }
    if (QWidget* parent = OwnerWidget(owner)) {
        // A parent makes the box a dialog of that window: transient for it, placed over it.
        box.setParent(parent, box.windowFlags() | Qt::Dialog);
    }
    box.setIcon(icon);
    box.setWindowTitle(QString::fromUtf8(caption != nullptr ? caption : ""));
    box.setText(QString::fromUtf8(text != nullptr ? text : ""));
    if (detail != nullptr && *detail != '\0') {
        box.setInformativeText(QString::fromUtf8(detail));
    }
    box.setStandardButtons(buttons);
    if ((type & MB_SETFOREGROUND) != 0) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    // The box sizes itself to its texts, and a short message would leave the caption cut in the
    // window manager's title bar: a spacer across the whole grid holds it to the caption's width.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(MessageBoxMinWidth(caption), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

} // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    return MessageBoxDetail(owner, text, nullptr, caption, type);
}

int MessageBoxDetail(HWND owner, LPCSTR text, LPCSTR detail, LPCSTR caption, UINT type) {
    UserState& s = State();
    if (s.messageBoxHook) {
        s.hookDetail = detail != nullptr ? detail : "";
        s.hookOwner = owner;
        const int answer =
            s.messageBoxHook(text != nullptr ? text : "", caption != nullptr ? caption : "", type);
        s.hookDetail = "";
        s.hookOwner = nullptr;
        return answer;
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return 0;
    }
    QMessageBox box;
    BuildBox(box, owner, text, detail, caption, type);
    switch (box.exec()) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        return IDCANCEL; // closed through the window's close box or Escape
    }
}

int MessageBoxMinWidth(LPCSTR caption) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return 0;
    }
    // Window managers draw titles in a bold face of about the application's size, often larger:
    // the caption is measured in the title font, bold, with a fifth more for the difference, and
    // the title bar's buttons (an icon left, three on the right, about 24 pixels each) beside it.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int text =
        metrics.horizontalAdvance(QString::fromUtf8(caption != nullptr ? caption : ""));
    return text + text / 5 + 4 * 24 + 16;
}

HCURSOR LoadCursor(HINSTANCE module, LPCSTR name) {
    if (module != nullptr) {
        return nullptr;
    }
    const auto id = reinterpret_cast<UINT_PTR>(name);
    for (const CursorName& c : kCursors) {
        if (c.id == id) {
            return HandleOf(id);
        }
    }
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    UserState& s = State();
    HCURSOR before = s.current != nullptr ? s.current : HandleOf(32512);
    const auto id = reinterpret_cast<UINT_PTR>(cursor);
    Qt::CursorShape shape = Qt::BlankCursor;
    bool known = cursor == nullptr;
    for (const CursorName& c : kCursors) {
        if (c.id == id) {
            shape = c.shape;
            known = true;
        }
    }
    if (!known) {
        return before; // not a cursor handle: nothing changes
    }
    s.current = cursor;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return before;
    }
    if (shape == Qt::ArrowCursor) {
        while (QGuiApplication::overrideCursor() != nullptr) {
            QGuiApplication::restoreOverrideCursor();
        }
    } else if (QGuiApplication::overrideCursor() != nullptr) {
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(shape));
    }
    return before;
}

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
            return 0;
        }
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen == nullptr) {
            return 0;
        }
        return index == SM_CXSCREEN ? screen->geometry().width() : screen->geometry().height();
    }
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
        // A fixed thickness, not the Qt style's: the framework reads it during static
        // initialisation, before any style exists, and must get the same answer later.
        return kScrollBarThickness;
    default:
        return 0;
    }
}

namespace testing {

void SetMessageBoxHook(MessageBoxHook hook) {
    State().messageBoxHook = std::move(hook);
}

const char* MessageBoxDetailText() {
    return State().hookDetail;
}

HWND MessageBoxOwner() {
    return State().hookOwner;
}

int LiveTimerCount() {
    return static_cast<int>(State().timers.size());
}

} // namespace testing
} // namespace win32
