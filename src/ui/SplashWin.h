#pragma once
// A start-up or "about" window that closes itself at the first key stroke (press or release,
// whatever the key), at Enter and at a press of the left mouse button; it never passes a key to
// its controls. Mouse moves, releases and right-button presses leave it open.
//
// It shows a framed panel with a heading and the lines of a message (separated by '\n'), and a
// footer that says how to go on.

#include "ui/TvWindow.h"

class SplashWin : public TvWindow {
public:
    SplashWin(int32_t width, int32_t height, const char* title, const char* heading,
              const char* message, TvWindowBase* owner);
    ~SplashWin() override;

    ZafEventType Event(const ZafEventStruct& event) override;
};
