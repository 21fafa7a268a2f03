#include "KitFixture.h"

#include "platform/kit/ZafDisplay.h"
#include "platform/kit/ZafWindow.h"
#include "platform/win32/Gdi.h"

#include <QImage>
#include <QPalette>
#include <QWidget>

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

namespace {

// A bitmap of one colour, w x h.
win32::HBITMAP Solid(int w, int h, win32::COLORREF color) {
    win32::HDC display = win32::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    win32::HBITMAP bitmap = win32::CreateCompatibleBitmap(display, w, h);
    win32::DeleteDC(display);
    win32::HDC dc = win32::CreateCompatibleDC(nullptr);
    win32::HGDIOBJ previous = win32::SelectObject(dc, bitmap);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            win32::SetPixel(dc, x, y, color);
    win32::SelectObject(dc, previous);
    win32::DeleteDC(dc);
    return bitmap;
}

void Copy(ZafDisplay* d, win32::HBITMAP bitmap, int w, int h) {
    win32::HDC memory = win32::CreateCompatibleDC(d->DeviceContext());
    win32::HGDIOBJ previous = win32::SelectObject(memory, bitmap);
    if (previous != nullptr) {
        win32::BitBlt(d->DeviceContext(), 0, 0, w, h, memory, 0, 0, win32::SRCCOPY);
        win32::SelectObject(memory, previous);
    }
    win32::DeleteDC(memory);
}

} // namespace

// A drawn object that says it is opaque is painted so: Qt paints no background beneath it, and
// the paint itself puts the background wherever its drawing does not reach, so nothing of an
// earlier paint shows through whatever it draws. One that does not say so is painted over Qt's
// background, whatever it draws; neither is changed by what it drew.
TEST(ZafDisplayTest, OpaqueObjectGetsTheBackgroundWhereItsDrawingDoesNotReach) {
    QWidget window;
    QPalette palette = window.palette();
    const QRgb background = qRgb(10, 200, 30);
    palette.setColor(QPalette::Window, QColor(background));
    window.setPalette(palette);
    window.resize(40, 40);
    win32::HBITMAP whole = Solid(20, 20, win32::RGB(250, 0, 0));
    win32::HBITMAP part = Solid(10, 5, win32::RGB(0, 0, 250));
    enum class Draws { Whole, Part, Stretched, Line, Nothing } draws = Draws::Whole;
    Canvas canvas([&](ZafDisplay* d) {
        switch (draws) {
        case Draws::Whole:
            Copy(d, whole, 20, 20);
            break;
        case Draws::Part:
            Copy(d, part, 20, 20); // the copy is cut to the 10 x 5 bitmap
            break;
        case Draws::Stretched: {
            // The 10 x 5 bitmap twice its size, and a source twice as wide as the bitmap: only
            // the bitmap's part covers anything.
            win32::HDC memory = win32::CreateCompatibleDC(d->DeviceContext());
            win32::HGDIOBJ previous = win32::SelectObject(memory, part);
            win32::StretchBlt(d->DeviceContext(), 0, 0, 40, 10, memory, 0, 0, 20, 5,
                              win32::SRCCOPY);
            win32::SelectObject(memory, previous);
            win32::DeleteDC(memory);
            break;
        }
        case Draws::Line:
            d->SetForeground(0);
            d->Line(0, 19, 19, 19);
            break;
        case Draws::Nothing:
            break;
        }
    });
    QWidget* peer = canvas.Peer();
    peer->setParent(&window);
    peer->setGeometry(5, 5, 20, 20);
    peer->show();
    struct Step {
        Draws draws;
        QRgb atCorner, atMiddle, atBottom; // (0, 0), (15, 10), (10, 19) of the canvas
    };
    const QRgb red = qRgb(250, 0, 0);
    const QRgb blue = qRgb(0, 0, 250);
    const QRgb black = qRgb(0, 0, 0);
    const Step steps[] = {
        {Draws::Whole, red, red, red},
        {Draws::Part, blue, background, background},
        {Draws::Whole, red, red, red},
        {Draws::Stretched, blue, background, background},
        {Draws::Whole, red, red, red},
        {Draws::Line, background, background, black},
        {Draws::Nothing, background, background, background},
        {Draws::Whole, red, red, red},
    };
    for (const bool opaque : {false, true}) {
        canvas.SetOpaque(opaque);
        int n = 0;
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << (opaque ? "opaque " : "not opaque ") << n++);
            draws = step.draws;
            // The canvas alone over stale pixels, as its paint finds the backing store when Qt
            // paints nothing beneath: an opaque paint leaves none of them.
            QImage alone(20, 20, QImage::Format_RGB32);
            alone.fill(qRgb(255, 0, 255));
            peer->render(&alone, QPoint(), QRegion(), QWidget::RenderFlags());
            if (opaque) {
                for (int y = 0; y < 20; ++y)
                    for (int x = 0; x < 20; ++x)
                        ASSERT_NE(alone.pixel(x, y), qRgb(255, 0, 255)) << x << "," << y;
            }
            const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(image.pixel(5, 5), step.atCorner);
            EXPECT_EQ(image.pixel(20, 15), step.atMiddle);
            EXPECT_EQ(image.pixel(15, 24), step.atBottom);
            EXPECT_EQ(image.pixel(30, 30), background) << "outside the canvas";
            EXPECT_EQ(peer->testAttribute(Qt::WA_OpaquePaintEvent), opaque);
        }
    }
    win32::DeleteObject(whole);
    win32::DeleteObject(part);
}
