#include "platform/win32/User.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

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

int MessageBox(HWND, LPCSTR text, LPCSTR caption, UINT type) {
    UserState& s = State();
    if (s.messageBoxHook) {
        return s.messageBoxHook(text != nullptr ? text : "", caption != nullptr ? caption : "",
                                type);
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return 0;
    }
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
    QMessageBox box(icon, QString::fromUtf8(caption != nullptr ? caption : ""),
                    QString::fromUtf8(text != nullptr ? text : ""), buttons);
    if ((type & MB_SETFOREGROUND) != 0) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    }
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

int LiveTimerCount() {
    return static_cast<int>(State().timers.size());
}

} // namespace testing
} // namespace win32
