#include "ui/SplashWin.h"

#include "platform/kit/ZafDisplay.h"

#include <string>

namespace {

// The splash's background: a white panel in a blue frame, with a band for the heading.
class SplashPanel : public ZafWindowObject {
public:
    SplashPanel(int32_t width, int32_t height) : ZafWindowObject(0, 0, width, height) {}
    ZafEventType Draw(const ZafEventStruct&, ZafEventType ccode) override {
        if (!BeginDraw())
            return ccode;
        ZafDisplay* display = Display();
        const int32_t right = Region().Width() - 1;
        const int32_t bottom = Region().Height() - 1;
        display->SetForeground(ZafColorWhite);
        display->Rectangle(0, 0, right, bottom, 1, true);
        display->SetForeground(11); // light cyan, under the heading
        display->Rectangle(0, 0, right, 40, 1, true);
        display->SetForeground(1); // blue
        display->Rectangle(2, 2, right - 2, bottom - 2, 2, false);
        display->SetForeground(ZafColorDarkGray);
        display->Line(12, bottom - 30, right - 12, bottom - 30);
        EndDraw();
        return ccode;
    }
};

} // namespace

SplashWin::SplashWin(int32_t width, int32_t height, const char* title, const char* heading,
                     const char* message, TvWindowBase* owner)
    : TvWindow(width, height, title, owner) {
    // The panel goes in first, so that the labels lie on top of it.
    Add(new SplashPanel(width, height));
    AddLabel(16, 12, width - 32, heading, 0, 0, 0);
    int32_t top = 56;
    std::string text = message != nullptr ? message : "";
    size_t start = 0;
    while (start <= text.size() && top < height - 50) {
        const size_t end = text.find('\n', start);
        const std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        AddLabel(16, top, width - 32, line.c_str(), 0, 0, 0);
        top += 22;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    AddLabel(16, height - 26, width - 32, "Press any key or click to continue.", 0, 0, 0);
}

SplashWin::~SplashWin() = default;

ZafEventType SplashWin::Event(const ZafEventStruct& event) {
    const ZafEventType code = LogicalEvent(event);
    if (code == ZafEvSelect || code == ZafEvLeftPress || event.IsKey()) {
        // Destroys the window: return at once.
        CloseWindow();
        return code;
    }
    return TvWindow::Event(event);
}
