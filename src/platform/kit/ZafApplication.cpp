#include "platform/kit/ZafApplication.h"

#include "platform/kit/ZafDesktop.h"
#include "platform/kit/ZafEventManager.h"
#include "platform/kit/ZafWindowManager.h"

#include <QApplication>

namespace {
ZafApplication* instance = nullptr;
}

ZafApplication::ZafApplication(int& argc, char** argv) {
    if (QCoreApplication::instance() == nullptr) {
        // Qt's own event dispatcher, not the one over glib. Over glib, the X connection's events
        // are read only in a pass whose start saw a wake-up, and a pass that starts with posted
        // events waiting takes any wake-up that comes before it has sent them as its own: a batch
        // of X events announced then (a close request, a key) is left unread until some later
        // wake-up, and an idle program has none. Qt's own dispatcher reads the connection after
        // every wait.
        qputenv("QT_NO_GLIB", "1");
        const ZafStartGuard guard(argc > 0 ? argv[0] : nullptr);
        mOwnQt = std::make_unique<QApplication>(argc, argv);
    }
    instance = this;
}

ZafApplication::~ZafApplication() {
    ZafWindowManager::Instance()->CloseAll();
    if (instance == this) {
        instance = nullptr;
    }
}

ZafApplication* ZafApplication::Instance() {
    return instance;
}

ZafEventType ZafApplication::RunLoop(int32_t flags) {
    ZafWindowManager* windows = ZafWindowManager::Instance();
    ZafEventManager* events = ZafEventManager::Instance();
    if (windows->Count() == 0) {
        return ZafEvNoWindow;
    }
    for (;;) {
        ZafEventStruct event;
        if (events->Get(event, flags) != 0) {
            return 0;
        }
        const ZafEventType ccode = windows->Event(event);
        if (ccode == ZafEvExit || ccode == ZafEvNoWindow) {
            return ccode;
        }
    }
}
