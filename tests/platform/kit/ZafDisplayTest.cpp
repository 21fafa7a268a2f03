#include "KitFixture.h"

#include "platform/kit/ZafDisplay.h"
#include "platform/kit/ZafWindow.h"
#include <QWidget>

#include <QImage>

#include <functional>

namespace {

// A drawn object whose drawing is a function.
class Canvas : public ZafWindowObject {
public:
    explicit Canvas(std::function<void(ZafDisplay*)> draw)
        : ZafWindowObject(0, 0, 20, 20), mDraw(std::move(draw)) {}
    ZafEventType Draw(const ZafEventStruct&, ZafEventType ccode) override {
        began = BeginDraw();
        if (began) {
            mDraw(Display());
            EndDraw();
        }
        return ccode;
    }
    bool began = false;

private:
    std::function<void(ZafDisplay*)> mDraw;
};

QImage Paint(Canvas& canvas) {
    return canvas.Peer()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(ZafDisplayTest, PaletteHasTheStandardSixteenColours) {
    EXPECT_EQ(ZafDisplay::PaletteColor(0), win32::RGB(0, 0, 0));
    EXPECT_EQ(ZafDisplay::PaletteColor(8), win32::RGB(128, 128, 128));
    EXPECT_EQ(ZafDisplay::PaletteColor(15), win32::RGB(255, 255, 255));
    EXPECT_EQ(ZafDisplay::PaletteColor(12), win32::RGB(255, 0, 0));
    EXPECT_EQ(ZafDisplay::PaletteColor(16), ZafDisplay::PaletteColor(0));
}

TEST(ZafDisplayTest, DrawingWorksOnlyBetweenBeginAndEndOfAPaint) {
    Canvas canvas([](ZafDisplay* d) {
        EXPECT_NE(d->DeviceContext(), nullptr);
        d->SetForeground(4);
        d->Rectangle(3, 4, 10, 12, 1, true);
    });
    EXPECT_FALSE(canvas.BeginDraw()); // no paint event
    EXPECT_EQ(ZafDisplay::Instance()->DeviceContext(), nullptr);
    ZafDisplay::Instance()->Line(0, 0, 5, 5); // does nothing, fails nothing
    const QImage image = Paint(canvas);
    EXPECT_TRUE(canvas.began);
    EXPECT_EQ(ZafDisplay::Instance()->DeviceContext(), nullptr);
    const QRgb red = qRgb(128, 0, 0);
    EXPECT_EQ(image.pixel(3, 4), red);
    EXPECT_EQ(image.pixel(10, 12), red);
    EXPECT_NE(image.pixel(11, 12), red);
    EXPECT_NE(image.pixel(3, 13), red);
}

TEST(ZafDisplayTest, FrameWidthIsCentredOnTheEdges) {
    struct Case {
        int width;
        int outer, inner; // first and last covered column on the left side for left = 5
    };
    for (const Case& c : {Case{1, 5, 5}, Case{2, 4, 5}, Case{3, 4, 6}, Case{-1, 5, 5}}) {
        Canvas canvas([&](ZafDisplay* d) {
            d->SetForeground(0);
            d->Rectangle(5, 5, 14, 14, c.width, false);
        });
        const QImage image = Paint(canvas);
        const QRgb black = qRgb(0, 0, 0);
        EXPECT_NE(image.pixel(c.outer - 1, 10), black) << c.width;
        EXPECT_EQ(image.pixel(c.outer, 10), black) << c.width;
        EXPECT_EQ(image.pixel(c.inner, 10), black) << c.width;
        EXPECT_NE(image.pixel(c.inner + 1, 10), black) << c.width;
    }
}

} // namespace
