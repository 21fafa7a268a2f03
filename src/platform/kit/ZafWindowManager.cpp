/*
 * Keeps the open top-level windows and picks the one each event goes to: the top window of the
 * event's target, or the current window when there is no target. A close deletes the window, and
 * the base destructor then calls back into Forget, which takes it off the list and chooses the
 * next current window. The list and mCurrent therefore change inside the delete, and CloseAll
 * counts on that to end its loop.
 */
#include "platform/kit/ZafWindowManager.h"

#include "platform/kit/ZafWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

ZafWindowManager* ZafWindowManager::Instance() {
    static ZafWindowManager* manager = new ZafWindowManager;
    return manager;
}

void ZafWindowManager::Add(ZafWindow* window) {
    if (window == nullptr || window->Parent() != nullptr || Contains(window)) {
        return;
    }
    mWindows.push_back(window);
    mCurrent = window;
    window->SetVisible(window->Visible());
    window->SetFocus(true);
}

void ZafWindowManager::Center(ZafWindow* window) {
    if (window == nullptr) {
        return;
    }
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        screenWidth = screen->geometry().width();
        screenHeight = screen->geometry().height();
    }
    ZafRegionStruct region = window->Region();
    const int32_t width = std::min(region.Width(), screenWidth);
    const int32_t height = std::min(region.Height(), screenHeight);
    // The edges are inclusive: an 800 by 600 window on a 1920 by 1080 screen gets left 560, top
    // 240, right 1359 and bottom 839.
    region.left = (screenWidth - width) / 2;
    region.top = (screenHeight - height) / 2;
    region.right = region.left + width - 1;
    region.bottom = region.top + height - 1;
    window->SetRegion(region);
}

ZafEventType ZafWindowManager::Event(const ZafEventStruct& event) {
    ZafWindow* window = event.target != nullptr ? event.target->TopWindow() : mCurrent;
    switch (event.type) {
    case ZafEvExit:
        return ZafEvExit;
    case ZafEvClose:
        if (window != nullptr && Contains(window)) {
            delete window; // leaves the list through Forget
        }
        // Asked after the delete, so that closing the last window answers ZafEvNoWindow.
        return mWindows.empty() ? ZafEvNoWindow : ZafEvClose;
    default:
        break;
    }
    if (window == nullptr || !Contains(window)) {
        return mWindows.empty() ? ZafEvNoWindow : 0;
    }
    // The handler may destroy the window; nothing here touches it afterwards.
    const ZafEventType ccode = window->Event(event);
    return mWindows.empty() ? ZafEvNoWindow : ccode;
}

bool ZafWindowManager::Contains(const ZafWindow* window) const {
    return window != nullptr &&
           std::find(mWindows.begin(), mWindows.end(), window) != mWindows.end();
}

ZafWindow* ZafWindowManager::Window(int32_t index) const {
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    return mWindows[static_cast<std::size_t>(index)];
}

void ZafWindowManager::CloseAll() {
    while (!mWindows.empty()) {
        // The last entry is read afresh each time, because the delete has shortened the list.
        delete mWindows.back();
    }
}

void ZafWindowManager::WindowActivated(ZafWindow* window) {
    if (Contains(window)) {
        mCurrent = window;
    }
}

void ZafWindowManager::Forget(ZafWindowObject* object) {
    if (mDragObject == object) {
        mDragObject = nullptr;
    }
    // The object is compared by address alone: when the base destructor calls this, its ZafWindow
    // part is already gone.
    auto it = std::find(mWindows.begin(), mWindows.end(), object);
    if (it == mWindows.end()) {
        return;
    }
    mWindows.erase(it);
    if (mCurrent == object) {
        mCurrent = mWindows.empty() ? nullptr : mWindows.back();
    }
}
