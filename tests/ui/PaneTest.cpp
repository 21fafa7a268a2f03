#include "UiFixture.h"
#include "platform/win32/GdiQt.h"
#include "ui/BitmapPane.h"
#include "ui/FocusBox.h"
#include "ui/LinePane.h"
#include "ui/TvScroller.h"
#include "ui/TvWindow.h"

#include <QBackingStore>
#include <QImage>
#include <QTest>

#include <vector>

namespace {

// A window that records the logical codes its handler sees.
class ClickWindow : public TvWindow {
public:
    ClickWindow() : TvWindow(400, 300, "W", nullptr) {}
    ZafEventType Event(const ZafEventStruct& event) override {
        // The code is noted before the event is passed on, so the base class still handles it, and
        // an event that comes here twice is counted twice.
        seen.push_back(LogicalEvent(event));
        return TvWindow::Event(event);
    }
    std::vector<ZafLogicalEvent> seen;
};

// A bitmap of width x height in one colour.
win32::HBITMAP FilledBitmap(int width, int height, win32::COLORREF color) {
    win32::HDC screen = win32::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    // In GDI a bitmap compatible with a fresh memory DC would be monochrome, hence the screen DC
    // here.
    win32::HBITMAP bitmap = win32::CreateCompatibleBitmap(screen, width, height);
    win32::HDC memory = win32::CreateCompatibleDC(screen);
    win32::HGDIOBJ old = win32::SelectObject(memory, bitmap);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            win32::SetPixel(memory, x, y, color);
        }
    }
    // The bitmap is selected out before its DC goes, so the returned handle is free to be selected
    // elsewhere or deleted.
    win32::SelectObject(memory, old);
    win32::DeleteDC(memory);
    win32::DeleteDC(screen);
    return bitmap;
}

class PaneTest : public UiTest {
protected:
    void SetUp() override {
        window = new ClickWindow;
        window->OpenWindow();
        Drain();
    }
    ClickWindow* window = nullptr;
};

TEST_F(PaneTest, BitmapPaneTakesItsBitmapsSizeAndShowsIt) {
    auto* pane = new BitmapPane(10, 80, nullptr);
    window->Add(pane);
    EXPECT_EQ(pane->Region().Width(), 0);
    EXPECT_EQ(pane->Region().Height(), 0);
    // Opaque from the start, before any paint: Qt never fills beneath the picture.
    EXPECT_TRUE(pane->Peer()->testAttribute(Qt::WA_OpaquePaintEvent));

    win32::HBITMAP red = FilledBitmap(320, 200, win32::RGB(255, 0, 0));
    pane->SetBitmap(red);
    EXPECT_EQ(pane->Region(), (ZafRegionStruct{10, 80, 329, 279}));
    EXPECT_EQ(pane->Peer()->geometry(), QRect(10, 80, 320, 200));
    Drain();
    QImage shot = Grab(window->Peer());
    EXPECT_EQ(shot.pixel(10, 80), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(329, 279), qRgb(255, 0, 0));
    EXPECT_NE(shot.pixel(330, 279), qRgb(255, 0, 0));

    // A new, smaller bitmap: the pane shrinks and repaints.
    win32::HBITMAP blue = FilledBitmap(40, 30, win32::RGB(0, 0, 255));
    pane->SetBitmap(blue);
    Drain();
    EXPECT_EQ(pane->Region(), (ZafRegionStruct{10, 80, 49, 109}));
    shot = Grab(window->Peer());
    EXPECT_EQ(shot.pixel(10, 80), qRgb(0, 0, 255));
    EXPECT_NE(shot.pixel(60, 120), qRgb(255, 0, 0));
    win32::DeleteObject(red);

    // The shown bitmap deleted behind the pane's back: nothing is drawn, nothing fails, and the
    // window's background stands where the picture was.
    win32::DeleteObject(blue);
    pane->SetBitmap(blue);
    Drain();
    shot = Grab(window->Peer());
    EXPECT_EQ(shot.pixel(15, 85), window->Peer()->palette().color(QPalette::Window).rgb());
    EXPECT_EQ(pane->Region(), (ZafRegionStruct{10, 80, 49, 109}));
}

// A bitmap of an 8-bit gray image (kept a byte a pixel) is expanded straight into the window's
// backing store at the pane's place, whole and for a part repainted on its own, as a grab (which
// Qt draws itself) shows it too.
TEST_F(PaneTest, GrayBitmapReachesTheBackingStoreInItsPlace) {
    // Header and colours share one struct because BITMAPINFO expects the colour table straight
    // after the header; the cast in the call below relies on it.
    struct {
        win32::BITMAPINFOHEADER header{};
        win32::RGBQUAD colors[256]{};
    } dib;
    dib.header.biSize = sizeof dib.header;
    dib.header.biWidth = 64;
    // A negative height means top-down rows, so the first row of bits is the top of the picture.
    dib.header.biHeight = -48;
    dib.header.biPlanes = 1;
    dib.header.biBitCount = 8;
    dib.header.biCompression = win32::BI_RGB;
    // Index v stands for the colour (v, v, v), so a byte in bits is also its gray level.
    for (int v = 0; v < 256; ++v)
        dib.colors[v] = win32::RGBQUAD{win32::BYTE(v), win32::BYTE(v), win32::BYTE(v), 0};
    // Neighbours differ by 3 across and 5 down, so a picture shifted by one pixel shows as
    // mismatches. The mask keeps the level in a byte: (63, 47) gives 189 + 235 = 424, which
    // becomes 168.
    auto level = [](int x, int y) { return (3 * x + 5 * y) & 0xFF; };
    // A DIB row is padded to a multiple of four bytes; 64 already is one, so the rows follow each
    // other without gaps.
    std::vector<win32::BYTE> bits(std::size_t{64} * 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            bits[y * 64 + x] = static_cast<win32::BYTE>(level(x, y));
    win32::HDC screen = win32::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    win32::HBITMAP gray = win32::CreateDIBitmap(screen, &dib.header, win32::CBM_INIT, bits.data(),
                                                reinterpret_cast<const win32::BITMAPINFO*>(&dib),
                                                win32::DIB_RGB_COLORS);
    win32::DeleteDC(screen);
    auto* pane = new BitmapPane(10, 80, nullptr);
    window->Add(pane);
    pane->SetBitmap(gray);
    Drain();
    auto check = [&](const QImage& image, QPoint at, const char* what) {
        // Mismatches are counted and reported once, instead of up to 3072 separate failures.
        int wrong = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                wrong += image.pixel(at.x() + x, at.y() + y) !=
                         qRgb(level(x, y), level(x, y), level(x, y));
        EXPECT_EQ(wrong, 0) << what;
    };
    QBackingStore* store = window->Peer()->backingStore();
    ASSERT_NE(store, nullptr);
    // The casts to QImage are valid only for an image paint device, so the test stops here on
    // another kind.
    ASSERT_EQ(store->paintDevice()->devType(), QInternal::Image);
    const auto* backing = static_cast<const QImage*>(store->paintDevice());
    check(*backing, QPoint(10, 80), "backing store");
    check(Grab(window->Peer()), QPoint(10, 80), "grab");
    // A part repainted alone, after the store's pixels there were spoilt.
    QImage* spoilt = static_cast<QImage*>(store->paintDevice());
    for (int y = 85; y < 95; ++y)
        for (int x = 20; x < 40; ++x)
            spoilt->setPixel(x, y, qRgb(255, 0, 255));
    // The rectangle is in pane coordinates: the spoilt patch starts at (20, 85) in the window,
    // which is (10, 5) in a pane at (10, 80). repaint paints at once, so no Drain is needed before
    // the check.
    pane->Peer()->repaint(QRect(10, 5, 20, 10));
    check(*backing, QPoint(10, 80), "part repainted");
    win32::DeleteObject(gray);
}

// A 3 x 2 bitmap whose pixel (x, y) has the gray level 10 + 40x + 100y, all levels distinct.
win32::HBITMAP RampBitmap() {
    win32::HDC screen = win32::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    win32::HBITMAP bitmap = win32::CreateCompatibleBitmap(screen, 3, 2);
    win32::HDC memory = win32::CreateCompatibleDC(screen);
    win32::HGDIOBJ old = win32::SelectObject(memory, bitmap);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // The highest level is 10 + 80 + 100 = 190, so it fits a colour byte.
            const unsigned v = 10 + 40 * x + 100 * y;
            win32::SetPixel(memory, x, y, win32::RGB(v, v, v));
        }
    }
    win32::SelectObject(memory, old);
    win32::DeleteDC(memory);
    win32::DeleteDC(screen);
    return bitmap;
}

TEST_F(PaneTest, ZoomDrawsSharpBlocksKeepsItsStepForTheNextBitmapAndMapsPointsToPixels) {
    auto* pane = new BitmapPane(10, 80, nullptr);
    window->Add(pane);
    win32::HBITMAP ramp = RampBitmap();
    pane->SetBitmap(ramp);
    pane->SetZoom(PaneZoom{3, 1});
    Drain();
    // 3 x 2 pixels at 3:1 make 9 x 6, ending at 10 + 8 = 18 and 80 + 5 = 85.
    EXPECT_EQ(pane->Region(), (ZafRegionStruct{10, 80, 18, 85}));
    const QImage shot = Grab(pane->Peer());
    // Every screen pixel of a 3 x 3 block is exactly its bitmap pixel: nothing is blended.
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 9; ++x) {
            // Whole division finds the block: screen pixel (5, 3) belongs to bitmap pixel (1, 1),
            // level 10 + 40 + 100 = 150.
            const int v = 10 + 40 * (x / 3) + 100 * (y / 3);
            EXPECT_EQ(shot.pixel(x, y), qRgb(v, v, v)) << x << "," << y;
        }
    }
    // The last three points lie just outside the 9 x 6 pane. -1 is worth its own case, since plain
    // division turns -1 / 3 into 0, which would pass for column 0.
    struct Case {
        int x, y;
        bool inside;
        int px, py;
    } cases[] = {{0, 0, true, 0, 0},  {2, 2, true, 0, 0},  {3, 2, true, 1, 0},  {8, 5, true, 2, 1},
                 {9, 0, false, 0, 0}, {0, 6, false, 0, 0}, {-1, 0, false, 0, 0}};
    for (const Case& c : cases) {
        int px = -7;
        int py = -7;
        EXPECT_EQ(pane->PixelAt(c.x, c.y, &px, &py), c.inside) << c.x << "," << c.y;
        if (c.inside) {
            EXPECT_EQ(px, c.px);
            EXPECT_EQ(py, c.py);
        } else {
            EXPECT_EQ(px, -7); // untouched
        }
    }
    // The next picture comes at the same zoom; at 1:1 again the pane is the bitmap's size.
    win32::HBITMAP blue = FilledBitmap(40, 30, win32::RGB(0, 0, 255));
    pane->SetBitmap(blue);
    // The kept step of 3:1 turns 40 x 30 into 120 x 90.
    EXPECT_EQ(pane->Region().Width(), 120);
    EXPECT_EQ(pane->Region().Height(), 90);
    pane->SetZoom(PaneZoom{1, 2});
    EXPECT_EQ(pane->Region().Width(), 20);
    pane->SetZoom(PaneZoom{});
    EXPECT_EQ(pane->Region(), (ZafRegionStruct{10, 80, 49, 109}));
    win32::DeleteObject(ramp);
    // The pane goes before blue does, so it never holds a deleted handle; once subtracted, it is
    // the test's to delete.
    window->Subtract(pane);
    delete pane;
    win32::DeleteObject(blue);
}

// A bitmap made from an 8-bit gray image, as the viewer's frames are: a checkerboard of black
// and white pixels.
win32::HBITMAP CheckerBitmap(int width, int height) {
    struct {
        win32::BITMAPINFOHEADER header{};
        win32::RGBQUAD colors[256]{};
    } dib;
    dib.header.biSize = sizeof dib.header;
    dib.header.biWidth = width;
    dib.header.biHeight = -height;
    dib.header.biPlanes = 1;
    dib.header.biBitCount = 8;
    dib.header.biCompression = win32::BI_RGB;
    for (int v = 0; v < 256; ++v)
        dib.colors[v] = win32::RGBQUAD{win32::BYTE(v), win32::BYTE(v), win32::BYTE(v), 0};
    const int line = (width + 3) / 4 * 4;
    std::vector<win32::BYTE> bits(static_cast<std::size_t>(line) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bits[static_cast<std::size_t>(y) * line + x] = (x + y) % 2 == 0 ? 0 : 255;
    win32::HDC screen = win32::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    win32::HBITMAP bitmap = win32::CreateDIBitmap(screen, &dib.header, win32::CBM_INIT, bits.data(),
                                                  reinterpret_cast<const win32::BITMAPINFO*>(&dib),
                                                  win32::DIB_RGB_COLORS);
    win32::DeleteDC(screen);
    return bitmap;
}

TEST_F(PaneTest, FittedPictureFillsItsRoomSmoothedAndAnEnlargedOneStaysSharp) {
    auto* pane = new BitmapPane(10, 60, nullptr);
    window->Add(pane);
    win32::HBITMAP checker = CheckerBitmap(1600, 1000);
    pane->SetBitmap(checker);
    pane->SetZoom(FitZoom(1600, 1000, 334, 231));
    Drain();
    EXPECT_EQ(pane->Region(), (ZafRegionStruct{10, 60, 343, 268})); // 334 x 209
    const QImage shot = Grab(pane->Peer());
    ASSERT_EQ(shot.size(), QSize(334, 209));
    // Each screen pixel averages the 4.8 x 4.8 pixels it covers: mid gray everywhere, where every
    // nth pixel alone (nearest neighbour) would be black or white, and two by two samples of it
    // (a painter's own smoothing) would make stripes of every gray.
    int far = 0;
    double sum = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const int v = qGray(shot.pixel(x, y));
            sum += v;
            far += v < 108 || v > 148 ? 1 : 0;
        }
    }
    EXPECT_EQ(far, 0);
    EXPECT_NEAR(sum / (334.0 * 209.0), 127.5, 3.0);
    // Enlarged, the same picture's pixels are whole blocks of black and white again.
    win32::HBITMAP small = CheckerBitmap(8, 8);
    pane->SetBitmap(small);
    pane->SetZoom(PaneZoom{3, 1});
    Drain();
    const QImage blocks = Grab(pane->Peer());
    ASSERT_EQ(blocks.size(), QSize(24, 24));
    int wrong = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            wrong += qGray(blocks.pixel(x, y)) != ((x / 3 + y / 3) % 2 == 0 ? 0 : 255) ? 1 : 0;
    EXPECT_EQ(wrong, 0);
    window->Subtract(pane);
    delete pane;
    win32::DeleteObject(checker);
    win32::DeleteObject(small);
}

TEST_F(PaneTest, DragPansAPictureLargerThanItsViewAndTheHandSaysSo) {
    auto* view = new TvScroller(10, 20, 204, 154); // a room of 200 x 150 inside its frame
    window->Add(view);
    auto* pane = new BitmapPane(0, 0, nullptr);
    view->Add(pane);
    win32::HBITMAP large = FilledBitmap(400, 300, win32::RGB(9, 9, 9));
    pane->SetBitmap(large);
    view->PlaceContent(pane, false);
    Drain();
    ASSERT_TRUE(pane->CanPan());
    QWidget* peer = pane->Peer();
    QTest::mouseMove(peer, QPoint(60, 70));
    Drain();
    EXPECT_EQ(peer->cursor().shape(), Qt::OpenHandCursor);
    QTest::mousePress(peer, Qt::LeftButton, Qt::NoModifier, QPoint(60, 70));
    Drain();
    EXPECT_EQ(peer->cursor().shape(), Qt::ClosedHandCursor);
    // Two steps: the second point is in the pane's coordinates after the first step moved it.
    QTest::mouseMove(peer, QPoint(50, 65));
    Drain();
    EXPECT_EQ(view->HScroll(), 10);
    EXPECT_EQ(view->VScroll(), 5);
    QTest::mouseMove(peer, QPoint(30 + 10, 40 + 5)); // the pointer at (30, 40) in the room
    Drain();
    EXPECT_EQ(view->HScroll(), 30);
    EXPECT_EQ(view->VScroll(), 30);
    QTest::mouseRelease(peer, Qt::LeftButton, Qt::NoModifier, QPoint(60, 70));
    Drain();
    EXPECT_FALSE(pane->Panning());
    EXPECT_EQ(peer->cursor().shape(), Qt::OpenHandCursor);
    // A move after the release scrolls nothing; a drag past the edge stops at it.
    QTest::mouseMove(peer, QPoint(100, 100));
    Drain();
    EXPECT_EQ(view->HScroll(), 30);
    QTest::mousePress(peer, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    Drain();
    QTest::mouseMove(peer, QPoint(-300, -300)); // held, the pointer may leave the pane
    Drain();
    QTest::mouseRelease(peer, Qt::LeftButton, Qt::NoModifier, QPoint(-300, -300));
    Drain();
    EXPECT_EQ(view->HScroll(), 400 - view->ClientRegion().Width());
    EXPECT_EQ(view->VScroll(), 300 - view->ClientRegion().Height());
    // A picture that fits its room does not pan, and the pointer is an arrow over it.
    win32::HBITMAP small = FilledBitmap(100, 50, win32::RGB(9, 9, 9));
    pane->SetBitmap(small);
    view->PlaceContent(pane, true);
    Drain();
    EXPECT_FALSE(pane->CanPan());
    peer = pane->Peer();
    QTest::mousePress(peer, Qt::LeftButton, Qt::NoModifier, QPoint(50, 20));
    QTest::mouseMove(peer, QPoint(10, 5));
    Drain();
    EXPECT_FALSE(pane->Panning());
    EXPECT_EQ(view->HScroll(), 0);
    QTest::mouseRelease(peer, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    Drain();
    EXPECT_EQ(peer->cursor().shape(), Qt::ArrowCursor);
    view->Subtract(pane);
    delete pane;
    win32::DeleteObject(large);
    win32::DeleteObject(small);
}

TEST_F(PaneTest, PlacedContentStandsInTheMiddleOfItsRoomWhereItIsSmaller) {
    auto* view = new TvScroller(10, 20, 204, 154);
    window->Add(view);
    auto* pane = new BitmapPane(0, 0, nullptr);
    view->Add(pane);
    win32::HBITMAP wide = FilledBitmap(101, 50, win32::RGB(9, 9, 9));
    pane->SetBitmap(wide);
    view->PlaceContent(pane, true);
    Drain();
    // 200 x 150 of room: (200 - 101) / 2 = 49 across, (150 - 50) / 2 = 50 down, no scrolling.
    EXPECT_EQ(pane->Region(), (ZafRegionStruct{49, 50, 149, 99}));
    EXPECT_EQ(pane->Peer()->mapTo(view->Peer(), QPoint(0, 0)), QPoint(2 + 49, 2 + 50));
    EXPECT_EQ(view->VirtualWidth(), 150);
    EXPECT_EQ(view->ClientRegion().Width(), 200); // no bar appeared
    view->PlaceContent(pane, false);
    EXPECT_EQ(pane->Region(), (ZafRegionStruct{0, 0, 100, 49}));
    // Wider than the room: at the origin across (and scrollable), in the middle of the room the
    // horizontal bar leaves down.
    win32::HBITMAP wider = FilledBitmap(500, 50, win32::RGB(9, 9, 9));
    pane->SetBitmap(wider);
    view->PlaceContent(pane, true);
    Drain();
    const ZafRegionStruct room = view->ClientRegion();
    EXPECT_LT(room.Height(), 150);
    EXPECT_EQ(pane->Region().left, 0);
    EXPECT_EQ(pane->Region().top, (room.Height() - 50) / 2);
    EXPECT_EQ(view->VirtualWidth(), 500);
    view->Subtract(pane);
    delete pane;
    win32::DeleteObject(wide);
    win32::DeleteObject(wider);
}

TEST_F(PaneTest, BitmapPaneOwnsItsBitmapOnlyWhenTold) {
    // The test compares with this starting count, so bitmaps that were already alive do not
    // matter.
    const std::size_t before = win32::LiveBitmapCount();
    win32::HBITMAP owned = FilledBitmap(4, 4, 0);
    win32::HBITMAP shown = FilledBitmap(4, 4, 0);
    auto* owner = new BitmapPane(0, 0, nullptr);
    owner->AssignBitmap(owned, true);
    auto* viewer = new BitmapPane(0, 10, shown);
    window->Add(owner);
    window->Add(viewer);
    // Closing the window takes both panes down, and the owner deletes its bitmap with it.
    window->CloseWindow();
    EXPECT_EQ(win32::LiveBitmapCount(), before + 1); // the shown one lives on
    win32::DeleteObject(shown);
}

TEST_F(PaneTest, ClickOnBitmapPaneReachesItsWindow) {
    auto* pane = new BitmapPane(10, 80, FilledBitmap(50, 50, 0));
    window->Add(pane);
    Drain();
    // Events from opening the window and adding the pane are dropped, so only the click is
    // counted.
    window->seen.clear();
    QTest::mouseClick(pane->Peer(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    Drain();
    int presses = 0;
    for (ZafLogicalEvent code : window->seen) {
        presses += code == ZafEvLeftPress ? 1 : 0;
    }
    // Once routed to the pane, once handed back up by it.
    EXPECT_EQ(presses, 2);
    // The constructor took no ownership and the test kept no handle, so it gets the bitmap back
    // from the pane to delete it.
    win32::DeleteObject(pane->ShownBitmap());
}

TEST_F(PaneTest, LinePaneDrawsADarkGrayLineFromItsCorner) {
    auto* line = new LinePane(ZafRegionStruct{20, 20, 69, 59}, 40, 30);
    window->Add(line);
    const QImage shot = Grab(line->Peer());
    const QRgb gray = qRgb(128, 128, 128);
    EXPECT_EQ(shot.pixel(0, 0), gray);
    EXPECT_EQ(shot.pixel(40, 30), gray); // end point included
    // The line runs from (0, 0) to (40, 30) in pane coordinates, so half way along, at x = 20, it
    // passes through y = 15.
    EXPECT_EQ(shot.pixel(20, 15), gray);
    EXPECT_NE(shot.pixel(40, 0), gray);
    EXPECT_NE(shot.pixel(41, 31), gray);
}

TEST_F(PaneTest, FocusBoxFrameRunsFromTwoTwoToWidthLessTwo) {
    auto* box = new FocusBox;
    window->Add(box);
    box->SetRegion(ZafRegionStruct{0, 0, 29, 26}); // 30 wide, 27 high
    const QImage shot = Grab(box->Peer());
    const QRgb black = qRgb(0, 0, 0);
    struct Point {
        int x, y;
        bool black;
    };
    // The points fit a frame two pixels thick, on columns 1, 2, 27 and 28 and rows 1, 2, 24 and
    // 25, with one clear pixel around it and nothing drawn inside.
    const Point points[] = {
        {1, 1, true},   {2, 2, true},    {28, 25, true}, {27, 24, true},
        {1, 13, true},  {28, 13, true},  {15, 1, true},  {15, 25, true},
        {0, 0, false},  {29, 26, false}, {3, 13, false}, {26, 13, false},
        {15, 3, false}, {15, 23, false}, {0, 13, false}, {29, 13, false},
    };
    for (const Point& p : points) {
        EXPECT_EQ(shot.pixel(p.x, p.y) == black, p.black) << p.x << "," << p.y;
    }
}

} // namespace
