/*
 * Creates a QApplication only if Qt has none yet, publishes the latest ZafApplication through
 * Instance, and passes events from the event manager to the window manager until either one ends
 * the loop.
 */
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
        const ZafStartGuard guard(argc > 0 ? argv[0] : nullptr);
        mOwnQt = std::make_unique<QApplication>(argc, argv);
    }
    instance = this;
}

ZafApplication::~ZafApplication() {
    // Runs in the destructor body, while mOwnQt is still alive: Qt widgets must not outlive their
    // application object.
    ZafWindowManager::Instance()->CloseAll();
    // A later ZafApplication may have taken over instance, which then must stay.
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
