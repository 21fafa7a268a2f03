/*
 * Checks attachments twice: first as plain arithmetic through Apply, with no window at all, then
 * through a live window whose resize makes the geometry manager place the attached child.
 */
#include "KitFixture.h"

#include "platform/kit/ZafGeometryManager.h"
#include "platform/kit/ZafWindow.h"
#include <QWidget>

namespace {

TEST(ZafAttachmentTest, KeepsItsEdgeAtTheDistanceMovingOrStretching) {
    const ZafRegionStruct control{200, 25, 259, 44}; // in a 350 x 350 window
    struct Case {
        int32_t type;
        int32_t offset;
        bool stretch;
        ZafRegionStruct want; // in a 450 x 300 window
    };
    // Regions include their last pixel. Right with offset 91 in width 450 puts the right edge at
    // 450 - 91 = 359; moving keeps the 60 columns, so left becomes 300, while stretching leaves
    // left at 200. Bottom with offset 306 in height 300 gives -6, which is not clamped.
    const Case cases[] = {
        {ZafAttachRight, 91, false, {300, 25, 359, 44}},
        {ZafAttachRight, 91, true, {200, 25, 359, 44}},
        {ZafAttachBottom, 306, false, {200, -25, 259, -6}},
        {ZafAttachBottom, 306, true, {200, 25, 259, -6}},
        {ZafAttachLeft, 10, false, {10, 25, 69, 44}},
        {ZafAttachTop, 7, true, {200, 7, 259, 44}},
    };
    for (const Case& c : cases) {
        ZafAttachment a(nullptr, c.type, c.offset);
        a.SetStretch(c.stretch);
        EXPECT_EQ(a.Apply(control, 450, 300), c.want) << c.type << " " << c.stretch;
    }
}

class ZafGeometryManagerTest : public KitTest {};

TEST_F(ZafGeometryManagerTest, SizeEventPlacesAttachedChildren) {
    auto* window = new ZafWindow(0, 0, 350, 350);
    auto* pane = new ZafWindowObject(200, 300, 60, 20);
    auto* loose = new ZafWindowObject(10, 10, 20, 20);
    auto* geometry = new ZafGeometryManager;
    window->Add(pane);
    window->Add(loose);
    window->Add(geometry);
    // The offset is 31, the pane's present distance from the bottom, so height 400 puts its bottom
    // at 400 - 31 = 369.
    geometry->Add(new ZafAttachment(pane, ZafAttachBottom, 350 - 319));
    ZafWindowManager::Instance()->Add(window);
    Deliver();
    window->Peer()->resize(350, 400);
    Deliver();
    EXPECT_EQ(pane->Region(), (ZafRegionStruct{200, 350, 259, 369}));
    EXPECT_EQ(pane->Peer()->geometry(), QRect(200, 350, 60, 20));
    EXPECT_EQ(loose->Region(), (ZafRegionStruct{10, 10, 29, 29}));

    // An object that leaves the window takes its attachments with it.
    window->Subtract(pane);
    EXPECT_EQ(geometry->AttachmentCount(), 0);
    // Once subtracted, the pane is no longer the window's, so the test deletes it.
    delete pane;
}

} // namespace
