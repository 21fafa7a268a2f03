#pragma once

#include <functional>
#include <utility>

// Runs what a test listener was given to do, the first time only. The action may destroy the
// listener that holds it (closing its window, say), so it is moved out before it runs.
inline void RunOnce(std::function<void()>& act) {
    if (act) {
        const std::function<void()> once = std::move(act);
        act = nullptr;
        once();
    }
}
