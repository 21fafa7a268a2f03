#pragma once

// The kit's application: made by the program's entry from its command line (it creates the Qt
// application when there is none yet) and handed to Main. RunLoop is the event loop: it gets each
// event from the event manager and hands it to the window manager until the manager answers
// ZafEvExit or ZafEvNoWindow. Destroying the application destroys the windows still open.

#include "platform/kit/ZafEvent.h"

#include <cstdint>
#include <memory>

class QApplication;

class ZafApplication {
public:
    ZafApplication(int& argc, char** argv);
    ~ZafApplication();
    ZafApplication(const ZafApplication&) = delete;
    ZafApplication& operator=(const ZafApplication&) = delete;

    static ZafApplication* Instance();

    // flags ZafGetWait: returns ZafEvExit or ZafEvNoWindow (at once when no window is open).
    // ZafGetNoWait: also returns 0 as soon as no event is pending.
    ZafEventType RunLoop(int32_t flags);

private:
    std::unique_ptr<QApplication> mOwnQt;
};
