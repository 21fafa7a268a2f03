#include "ui/TvWindow.h"
#include "UiFixture.h"
#include "platform/kit/ZafApplication.h"
#include "platform/kit/ZafButton.h"
#include "platform/kit/ZafPrompt.h"
#include "platform/kit/ZafTimeline.h"
#include "support/Keyboard.h"
#include "ui/Commands.h"
#include "ui/EditField.h"
#include "ui/FocusBox.h"
#include "ui/TvMenuBar.h"
#include "ui/TvPopupMenu.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A window that records the commands offered to it and takes "Play".
class RecordingWindow : public TvWindow {
public:
    explicit RecordingWindow(const char* title = "Test", TvWindowBase* owner = nullptr)
        : TvWindow(350, 200, title, owner) {
        mLabel = AddLabel(5, 0, 100, "Series Name:", 0, 0, 0);
        mField = AddEditField(100, 0, 90, FourCC("name"), 0);
        mButton = AddButton(200, 25, 60, 20, "Play", FourCC("Play"), 0, false);
    }
    ~RecordingWindow() override {
        if (mDestroyed != nullptr) {
            mDestroyed->push_back(mName);
        }
        if (mOwnerSeen != nullptr) {
            *mOwnerSeen = ZafWindowManager::Instance()->Contains(mOwnerWindow);
        }
    }
    bool HandleMessage(int32_t code, void* data) override {
        codes.push_back(code);
        if (mCloseOn == code) {
            CloseWindow();
            return false; // as if it went on to its parents: dispatch must stop all the same
        }
        return code == FourCC("Play") || TvWindow::HandleMessage(code, data);
    }
    void SetLimits(int32_t maxWidth, int32_t maxHeight) {
        mMaxWidth = maxWidth;
        mMaxHeight = maxHeight;
    }
    using TvWindowBase::mControls;

    std::vector<int32_t> codes;
    int32_t mCloseOn = 0;
    std::vector<std::string>* mDestroyed = nullptr;
    bool* mOwnerSeen = nullptr; // set at destruction: whether mOwnerWindow was still open
    ZafWindow* mOwnerWindow = nullptr;
    std::string mName;
    ZafPrompt* mLabel;
    EditField* mField;
    ZafButton* mButton;
};

// An edit field that takes part in dispatch and counts how often its text is set.
class ListeningField : public EditField, public Messager {
public:
    ListeningField(int32_t left, int32_t top, int32_t width) : EditField(left, top, width) {}
    using EditField::SetText;
    ZafError SetText(const char* text) override {
        ++sets;
        return EditField::SetText(text);
    }
    bool HandleMessage(int32_t code, void*) override {
        codes.push_back(code);
        return code == takes;
    }
    int sets = 0;
    int32_t takes = 0;
    std::vector<int32_t> codes;
};

class TvWindowTest : public UiTest {};

TEST_F(TvWindowTest, ButtonClickReachesHandlerThroughFocusChain) {
    auto* window = new RecordingWindow;
    window->OpenWindow();
    Drain();
    EXPECT_EQ(window->InnermostCurrent(), window->mField);
    QTest::mouseClick(window->mButton->Peer(), Qt::LeftButton);
    Drain();
    ASSERT_EQ(window->codes.size(), 1u);
    EXPECT_EQ(window->codes[0], FourCC("Play"));
    // The button never took the focus.
    EXPECT_EQ(window->InnermostCurrent(), window->mField);
}

TEST_F(TvWindowTest, FocusedMessagerIsOfferedTheCommandFirst) {
    auto* window = new RecordingWindow;
    auto* field = new ListeningField(100, 50, 90);
    window->AttachToEdges(field, 0);
    window->OpenWindow();
    field->SetFocus(true);
    Drain();
    ASSERT_EQ(window->InnermostCurrent(), field);

    field->takes = FourCC("Play");
    EXPECT_TRUE(window->DispatchCommand(FourCC("Play")));
    EXPECT_EQ(field->codes, std::vector<int32_t>{FourCC("Play")});
    EXPECT_TRUE(window->codes.empty());

    field->takes = 0; // declines: the code goes up to the window
    EXPECT_TRUE(window->DispatchCommand(FourCC("Play")));
    EXPECT_EQ(window->codes, std::vector<int32_t>{FourCC("Play")});
}

TEST_F(TvWindowTest, KitCodesAndUnopenedWindowsDispatchNothing) {
    auto* window = new RecordingWindow;
    EXPECT_FALSE(window->DispatchCommand(FourCC("Play")));
    QTest::mouseClick(window->mButton->Peer(), Qt::LeftButton);
    Drain();
    EXPECT_TRUE(window->codes.empty());

    window->OpenWindow();
    EXPECT_FALSE(window->DispatchCommand(10000));
    EXPECT_FALSE(window->DispatchCommand(ZafEvExit));
    EXPECT_TRUE(window->codes.empty());
    EXPECT_FALSE(window->DispatchCommand(10001)); // offered, but nobody takes it
    EXPECT_EQ(window->codes, std::vector<int32_t>{10001});
}

TEST_F(TvWindowTest, CmdCloseClosesAndClosingTheLastWindowEndsTheLoop) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    ZafApplication application(argc, argv);
    std::vector<std::string> destroyed;
    auto* first = new RecordingWindow;
    first->mDestroyed = &destroyed;
    first->mName = "first";
    first->OpenWindow();
    auto* second = new RecordingWindow;
    second->mDestroyed = &destroyed;
    second->mName = "second";
    second->OpenWindow();

    ZafEventManager::Instance()->Put(ZafEventStruct(cmdClose, first));
    EXPECT_EQ(application.RunLoop(ZafGetNoWait), 0);
    EXPECT_EQ(destroyed, std::vector<std::string>{"first"});
    EXPECT_EQ(ZafWindowManager::Instance()->Count(), 1);

    ZafEventManager::Instance()->Put(ZafEventStruct(cmdClose, second));
    EXPECT_EQ(application.RunLoop(ZafGetWait), ZafEvNoWindow);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(application.RunLoop(ZafGetWait), ZafEvNoWindow); // at once with no window
}

TEST_F(TvWindowTest, HandlerThatClosesItsWindowEndsDispatchSafely) {
    std::vector<std::string> destroyed;
    auto* window = new RecordingWindow;
    window->mDestroyed = &destroyed;
    window->mCloseOn = FourCC("Stop");
    window->OpenWindow();
    ZafEventManager::Instance()->Put(ZafEventStruct(FourCC("Stop"), window));
    ZafEventManager::Instance()->Put(ZafEventStruct(FourCC("Play"), window)); // dropped with it
    Drain();
    EXPECT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(ZafWindowManager::Instance()->Count(), 0);
    EXPECT_EQ(ZafEventManager::Instance()->Pending(), 0u);
}

TEST_F(TvWindowTest, OwnerClosesTheWindowsItOwnsBeforeItGoes) {
    std::vector<std::string> destroyed;
    auto* owner = new RecordingWindow;
    owner->mDestroyed = &destroyed;
    owner->mName = "owner";
    owner->OpenWindow();
    auto* child = new RecordingWindow("Child", owner);
    child->mDestroyed = &destroyed;
    child->mName = "child";
    child->OpenWindow();
    bool ownerOpen = false;
    child->mOwnerSeen = &ownerOpen;
    child->mOwnerWindow = owner;
    EXPECT_TRUE(owner->CloseWindow());
    EXPECT_EQ(destroyed.size(), 2u);
    EXPECT_TRUE(ownerOpen); // the child went while its owner was still there
    EXPECT_EQ(ZafWindowManager::Instance()->Count(), 0);
}

// The window manager destroys only the windows it holds; an owned window that was never opened
// is destroyed when it is closed, or else with its owner, and never a second time.
TEST_F(TvWindowTest, OwnedWindowsNeverOpenedAreDestroyedOnce) {
    std::vector<std::string> destroyed;
    auto make = [&](const char* name, TvWindowBase* owner) {
        auto* window = new RecordingWindow(name, owner);
        window->mDestroyed = &destroyed;
        window->mName = name;
        return window;
    };
    RecordingWindow* owner = make("owner", nullptr);
    owner->OpenWindow();
    RecordingWindow* closed = make("closed", owner);
    make("left", owner);
    make("opened", owner)->OpenWindow();
    EXPECT_TRUE(closed->CloseWindow());
    EXPECT_EQ(destroyed, std::vector<std::string>{"closed"});

    EXPECT_TRUE(owner->CloseWindow());
    std::sort(destroyed.begin(), destroyed.end());
    EXPECT_EQ(destroyed, (std::vector<std::string>{"closed", "left", "opened", "owner"}));
    EXPECT_EQ(ZafWindowManager::Instance()->Count(), 0);

    // With no owner, a window that was never opened stays its maker's.
    RecordingWindow unowned("Unowned", nullptr);
    unowned.mDestroyed = &destroyed;
    EXPECT_TRUE(unowned.CloseWindow());
    EXPECT_EQ(destroyed.size(), 4u);
}

TEST_F(TvWindowTest, UserResizeIsKeptWithinTheLimits) {
    struct Case {
        int width, height, wantWidth, wantHeight;
    };
    const Case cases[] = {
        {60, 120, 90, 120},   // narrower than 90: exactly 90
        {200, 30, 200, 50},   // lower than 50: exactly 50
        {500, 300, 400, 250}, // above this window's maxima
        {300, 150, 300, 150}, // within: untouched
    };
    for (const Case& c : cases) {
        auto* window = new RecordingWindow;
        window->SetLimits(400, 250);
        window->OpenWindow();
        Drain();
        window->Peer()->resize(c.width, c.height);
        Drain();
        EXPECT_EQ(window->Region().Width(), c.wantWidth) << c.width;
        EXPECT_EQ(window->Region().Height(), c.wantHeight) << c.height;
        EXPECT_EQ(window->Peer()->width(), c.wantWidth) << c.width;
        EXPECT_EQ(window->Peer()->height(), c.wantHeight) << c.height;
        window->CloseWindow();
    }
}

TEST_F(TvWindowTest, TitleGetsTheSuffixUnlessEmpty) {
    struct Case {
        const char* title;
        const char* shown;
        bool decorated;
    };
    const Case cases[] = {
        {"PGM Movie", "PGM Movie - Tolvane", true}, {"", "", true}, {nullptr, "", false}};
    for (const Case& c : cases) {
        TvWindow window(100, 100, c.title, nullptr);
        EXPECT_STREQ(window.Text(), c.shown);
        EXPECT_EQ(window.Peer()->windowTitle().toStdString(), c.shown);
        EXPECT_EQ(window.HasDecorations(), c.decorated);
        EXPECT_FALSE(window.Visible());
    }
}

TEST_F(TvWindowTest, FieldsAreReadAndWrittenByIdentifier) {
    RecordingWindow window;
    struct Case {
        const char* text;
        int32_t value;
    };
    const Case cases[] = {{"12.5", 13}, {"-7", -7}, {"", 0}, {"abc", 0}, {"2.5", 3}};
    for (const Case& c : cases) {
        window.SetFieldText(FourCC("name"), c.text);
        CUtilStr text("old");
        window.GetFieldText(FourCC("name"), text);
        EXPECT_STREQ(text.GetCStr(), c.text);
        EXPECT_EQ(window.GetFieldValue(FourCC("name")), c.value) << c.text;
    }
    // Unknown identifiers: nothing set, the output left alone, value 0.
    window.SetFieldText(FourCC("none"), "x");
    CUtilStr untouched("kept");
    window.GetFieldText(FourCC("none"), untouched);
    EXPECT_STREQ(untouched.GetCStr(), "kept");
    EXPECT_EQ(window.GetFieldValue(FourCC("none")), 0);
    // A label with identifier 0 is not stored; one with an identifier is.
    EXPECT_EQ(window.GetControl(0), nullptr);
    window.AddLabel(5, 100, 50, "L", FourCC("labl"), 0, 0);
    window.GetFieldText(FourCC("labl"), untouched);
    EXPECT_STREQ(untouched.GetCStr(), "L");
}

TEST_F(TvWindowTest, SetFieldTextSetsOnlyADifferentText) {
    RecordingWindow window;
    auto* field = new ListeningField(100, 50, 90);
    window.mControls.Lookup(FourCC("list")) = static_cast<ZafWindowObject*>(field);
    window.AttachToEdges(field, 0);
    window.SetFieldText(FourCC("list"), "abc");
    window.SetFieldText(FourCC("list"), "abc");
    EXPECT_EQ(field->sets, 1);
    window.SetFieldText(FourCC("list"), "abcd"); // begins with the current text
    window.SetFieldText(FourCC("list"), "ABCD"); // case counts
    EXPECT_EQ(field->sets, 3);
    EXPECT_STREQ(field->Text(), "ABCD");
}

TEST_F(TvWindowTest, FocusBoxSurroundsItsObjectAndFollowsAResize) {
    auto* window = new RecordingWindow;
    auto* stretched =
        window->AddEditField(100, 50, 90, FourCC("strt"), AttachRight | AttachRightStretch);
    window->OpenWindow();
    window->SetFocusBox(stretched);
    Drain();
    FocusBox* box = nullptr;
    for (int32_t i = 0; i < window->ChildCount(); ++i) {
        if (auto* b = dynamic_cast<FocusBox*>(window->Child(i))) {
            box = b;
        }
    }
    ASSERT_NE(box, nullptr);
    const ZafRegionStruct field = stretched->Region();
    EXPECT_EQ(box->Region(),
              (ZafRegionStruct{field.left - 3, field.top - 3, field.right + 3, field.bottom + 3}));
    EXPECT_TRUE(box->Visible());
    // The frame is drawn 1 to 2 pixels outside the field.
    const QImage shot = Grab(window->Peer());
    EXPECT_EQ(shot.pixel(field.left - 2, field.top + 5), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(field.right + 2, field.top + 5), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(field.left + 5, field.bottom + 1), qRgb(0, 0, 0));
    EXPECT_NE(shot.pixel(field.left - 4, field.top + 5), qRgb(0, 0, 0));

    // Wider window: the stretched field grows and the box follows it.
    window->Peer()->resize(450, 200);
    Drain();
    EXPECT_EQ(stretched->Region().right, field.right + 100);
    EXPECT_EQ(box->Region().right, field.right + 103);

    window->SetFocusBox(nullptr);
    EXPECT_FALSE(box->Visible());
}

TEST_F(TvWindowTest, FocusReturnsToTheObjectThatLastLostIt) {
    auto* window = new RecordingWindow;
    auto* second = window->AddEditField(100, 50, 90, FourCC("scnd"), 0);
    window->OpenWindow();
    Drain();
    ASSERT_EQ(window->Current(), window->mField);
    QTest::mouseClick(second->Peer(), Qt::LeftButton); // Qt moves the focus; the kit follows
    Drain();
    EXPECT_EQ(window->Current(), second);
    EXPECT_TRUE(second->Focus());
    EXPECT_FALSE(window->mField->Focus());

    ZafEventManager::Instance()->Put(ZafEventStruct(ZafEvFocusLost, window));
    Drain();
    EXPECT_FALSE(second->Focus());
    window->mField->SetFocus(true); // some other object gets the focus, then the window goes
    window->SetFocus(false);
    ZafEventManager::Instance()->Put(ZafEventStruct(ZafEvFocusGained, window));
    Drain();
    EXPECT_EQ(window->Current(), window->mField);
    EXPECT_TRUE(window->mField->Focus());
}

// The window has lost the focus (another window took it) when the user clicks a popup menu in
// it: the popup's list is a window of its own, so the activation of this window comes only once
// the pick is over. The popup the user went to must keep the focus through that activation.
TEST_F(TvWindowTest, APopupPickedInAnInactiveWindowKeepsTheFocus) {
    static const char* const entries[] = {"Red", "Green", "Blue", nullptr};
    auto* window = new RecordingWindow;
    auto* popup = new TvPopupMenu(100, 50, 120, 0, entries);
    window->AttachToEdges(popup, 0);
    window->OpenWindow();
    Drain();
    ASSERT_EQ(window->Current(), window->mField);
    ZafEventManager::Instance()->Put(ZafEventStruct(ZafEvFocusLost, window));
    Drain();

    QTest::mouseClick(popup->Peer(), Qt::LeftButton); // opens the list, which takes the keys
    Drain();
    QAbstractItemView* view = static_cast<QComboBox*>(popup->Peer())->view();
    ASSERT_TRUE(view->isVisible());
    // The list ignores a release that comes as quickly after its opening as a double click.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(1, 0)).center());
    Drain();
    ASSERT_FALSE(view->isVisible());
    EXPECT_STREQ(popup->Text(), "Green");

    ZafEventManager::Instance()->Put(ZafEventStruct(ZafEvFocusGained, window));
    Drain();
    EXPECT_EQ(window->Current(), popup);
    EXPECT_TRUE(popup->Focus());
    EXPECT_FALSE(window->mField->Focus());
    EXPECT_EQ(QApplication::focusWidget(), popup->Peer());
}

TEST_F(TvWindowTest, ObjectsDestroyedWhileRememberedAreNeverTouched) {
    auto* window = new RecordingWindow;
    auto* second = window->AddEditField(100, 50, 90, 0, 0);
    window->OpenWindow();
    second->SetFocus(true);
    window->SetFocusBox(second);
    window->mField->SetFocus(true); // second is now the object that last lost the focus
    delete window->mField;          // the current one goes
    EXPECT_EQ(window->Current(), nullptr);
    delete second;
    ZafEventManager::Instance()->Put(ZafEventStruct(ZafEvFocusLost, window));
    ZafEventManager::Instance()->Put(ZafEventStruct(ZafEvFocusGained, window));
    window->Peer()->resize(380, 220); // the focus box would follow its object
    Drain();
    EXPECT_EQ(window->Region().Width(), 380);
    // With no current object a command starts at the window itself.
    EXPECT_TRUE(window->DispatchCommand(FourCC("Play")));
    EXPECT_EQ(window->codes.back(), FourCC("Play"));
}

TEST_F(TvWindowTest, EnterGoesToTheFocusedObjectOnlyAndCopyBecomesCmdCopy) {
    auto* window = new RecordingWindow;
    auto* field = new ListeningField(100, 50, 90);
    window->AttachToEdges(field, 0);
    window->OpenWindow();
    field->SetFocus(true);
    Drain();
    keyboard::Press(Qt::Key_Return);
    keyboard::Press(Qt::Key_C, Qt::ControlModifier);
    Drain();
    EXPECT_EQ(field->codes, (std::vector<int32_t>{cmdEnter, cmdCopy}));
    // cmdEnter stops at the field; cmdCopy went on up to the window.
    EXPECT_EQ(window->codes, std::vector<int32_t>{cmdCopy});
}

// The kit object whose peer has Qt's keyboard focus: where a real keyboard's keys go.
ZafWindowObject* Focused() {
    return ZafWindowObject::ObjectOfWidget(QApplication::focusWidget());
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    Drain();
}

TEST_F(TvWindowTest, TabAndShiftTabGoThroughEveryFieldAndButtonInTheWindowsOrder) {
    auto* window = new RecordingWindow;
    EditField* second = window->AddEditField(100, 25, 90, FourCC("dely"), 0);
    ZafButton* stop = window->AddButton(265, 25, 60, 20, "Stop", FourCC("Stop"), 0, false);
    window->OpenWindow();
    Drain();
    ASSERT_EQ(Focused(), window->mField);
    // The order the window was built in: the field, Play (both from the constructor), then these.
    const std::vector<ZafWindowObject*> forward = {window->mButton, second, stop, window->mField};
    for (ZafWindowObject* expected : forward) {
        Press(Qt::Key_Tab);
        EXPECT_EQ(Focused(), expected);
        // The kit's current object follows, so the keys are dispatched from there.
        EXPECT_EQ(window->InnermostCurrent(), expected);
    }
    for (ZafWindowObject* expected : std::vector<ZafWindowObject*>{stop, second}) {
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(Focused(), expected);
    }
}

// A timeline keeps no key: with it focused, the keys bound outside the fields (Space, the arrows,
// Home) are the window's, where a focused button would keep its Space.
TEST_F(TvWindowTest, AFocusedTimelineLeavesEveryKeyToTheWindowsBindings) {
    auto* window = new RecordingWindow;
    auto* timeline = new ZafTimeline(5, 60, 300, 40);
    timeline->SetValue(FourCC("Seek"));
    timeline->SetRange(0, 23);
    window->Add(timeline);
    ASSERT_TRUE(window->BindKey(' ', 0, FourCC("Paus"), true));
    ASSERT_TRUE(window->BindKey(ZafKeyRight, 0, FourCC("Next"), true));
    ASSERT_TRUE(window->BindKey(ZafKeyHome, 0, FourCC("Frst"), true));
    window->OpenWindow();
    Drain();
    QTest::mouseClick(timeline->Peer(), Qt::LeftButton, {}, QPoint(timeline->PixelOf(12), 10));
    Drain();
    ASSERT_EQ(Focused(), timeline);
    EXPECT_EQ(window->codes, std::vector<int32_t>{FourCC("Seek")});
    EXPECT_EQ(timeline->RequestedFrame(), 12);
    window->codes.clear();
    Press(Qt::Key_Space);
    Press(Qt::Key_Right);
    Press(Qt::Key_Home);
    EXPECT_EQ(window->codes,
              (std::vector<int32_t>{FourCC("Paus"), FourCC("Next"), FourCC("Frst")}));
}

TEST_F(TvWindowTest, SpaceAndEnterPressTheFocusedButtonAndNotTheDefaultOne) {
    auto* window = new RecordingWindow;
    window->AddButton(265, 25, 60, 20, "OK", FourCC("OKay"), 0, true);
    // A binding outside fields would take Space; a focused button keeps it, but not the keys
    // bound outside fields that a button has no use for.
    ASSERT_TRUE(window->BindKey(' ', 0, FourCC("Paus"), true));
    ASSERT_TRUE(window->BindKey(ZafKeyRight, 0, FourCC("Next"), true));
    window->OpenWindow();
    Drain();
    Press(Qt::Key_Tab);
    ASSERT_EQ(Focused(), window->mButton);
    Press(Qt::Key_Space);
    Press(Qt::Key_Return);
    Press(Qt::Key_Enter); // the keypad's
    Press(Qt::Key_Right);
    // The window is offered each Enter first and leaves it to the button.
    EXPECT_EQ(window->codes, (std::vector<int32_t>{FourCC("Play"), cmdEnter, FourCC("Play"),
                                                   cmdEnter, FourCC("Play"), FourCC("Next")}));
    // Enter from the field goes to the window as cmdEnter, and then to the default button.
    window->codes.clear();
    window->mField->SetFocus(true);
    Drain();
    ASSERT_EQ(Focused(), window->mField);
    Press(Qt::Key_Return);
    EXPECT_EQ(window->codes, (std::vector<int32_t>{cmdEnter, FourCC("OKay")}));
    // A click presses a button and leaves the focus where it was.
    window->codes.clear();
    QTest::mouseClick(window->mButton->Peer(), Qt::LeftButton);
    Drain();
    EXPECT_EQ(window->codes, std::vector<int32_t>{FourCC("Play")});
    EXPECT_EQ(Focused(), window->mField);
}

TEST_F(TvWindowTest, BoundKeysBecomeCommandsAndFieldsKeepTheirOwnKeys) {
    auto* window = new RecordingWindow;
    ASSERT_TRUE(window->BindKey(ZafKeyEscape, 0, FourCC("Stop")));
    ASSERT_TRUE(window->BindKey(' ', ZafModCtrl, FourCC("Paus")));
    ASSERT_TRUE(window->BindKey(ZafKeyRight, 0, FourCC("Next"), true));
    ASSERT_TRUE(window->BindKey('+', ZafModCtrl | ZafModShift, FourCC("Zoom")));
    window->OpenWindow();
    window->mField->SetFocus(true);
    Drain();
    // Where a real keyboard's keys go: Qt's focus widget, the field.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_EQ(focus, window->mField->Peer());
    QTest::keyClick(focus, Qt::Key_Escape);
    QTest::keyClick(focus, Qt::Key_Space, Qt::ControlModifier);
    QTest::keyClick(focus, Qt::Key_Right);
    QTest::keyClick(focus, Qt::Key_Space);
    Drain();
    EXPECT_EQ(window->codes, (std::vector<int32_t>{FourCC("Stop"), FourCC("Paus")}));
    CUtilStr typed;
    window->GetFieldText(FourCC("name"), typed);
    EXPECT_STREQ(typed.GetCStr(), " "); // a plain Space is the field's, Ctrl+Space is not

    const struct {
        int32_t key;
        uint32_t modifiers;
        bool inField;
        int32_t command;
    } cases[] = {
        {ZafKeyRight, 0, false, FourCC("Next")},
        {ZafKeyRight, 0, true, 0},
        {ZafKeyRight, ZafModShift, false, 0}, // the modifiers must be exactly those bound
        {ZafKeyEscape, ZafModKeyPress, true, FourCC("Stop")},
        {'+', ZafModCtrl | 1, true, FourCC("Zoom")}, // either Shift key
        {'+', ZafModCtrl, true, 0},
        {'-', ZafModCtrl, false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(window->BoundCommand(c.key, c.modifiers, c.inField), c.command)
            << c.key << " " << c.modifiers << " " << c.inField;

    ASSERT_TRUE(window->BindKey(ZafKeyEscape, 0, FourCC("Quit")));
    EXPECT_EQ(window->BoundCommand(ZafKeyEscape, 0, false), FourCC("Quit"));
    ASSERT_TRUE(window->BindKey(ZafKeyEscape, 0, 0));
    EXPECT_EQ(window->BoundCommand(ZafKeyEscape, 0, false), 0);
    EXPECT_EQ(window->BoundCommand(ZafKeyRight, 0, false), FourCC("Next")); // the others stay
    int32_t bound = 3;
    while (window->BindKey(0x200 + bound, 0, FourCC("Fill")))
        ++bound;
    EXPECT_EQ(bound, TvWindowBase::maxKeyBindings);
    EXPECT_TRUE(window->BindKey(ZafKeyRight, 0, FourCC("Last"))); // a known key can still change
}

TEST_F(TvWindowTest, WindowBaseAnswersExitAndCloseWhateverItsParentsSay) {
    RecordingWindow window;
    bool check = true;
    EXPECT_TRUE(window.IsItemEnabled(ZafEvExit, &check));
    EXPECT_TRUE(window.IsItemEnabled(cmdClose, &check));
    EXPECT_FALSE(window.IsItemEnabled(cmdCopy, &check));
    EXPECT_TRUE(check);
    EXPECT_EQ(FindWindowBase(window.mField), static_cast<TvWindowBase*>(&window));
    EXPECT_EQ(FindWindowBase(nullptr), nullptr);
}

TEST_F(TvWindowTest, MenuBarGivesShortcutsAndIsUpdatedFromTheFocusedObject) {
    auto* window = new RecordingWindow;
    auto* bar = new TvMenuBar;
    ZafPullDownItem* edit = bar->AddItem("Edit");
    ZafButton* copy = bar->AddEntry(edit, "Copy", ZafEvCopy);
    ZafButton* play = bar->AddEntry(edit, "Play", FourCC("Play"), 'P');
    ZafButton* close = bar->AddEntry(edit, "Close", cmdClose);
    ZafButton* other = bar->AddEntry(edit, "Other", FourCC("othr"));
    window->SetMenuBar(bar);
    window->OpenWindow();
    Drain();
    ASSERT_EQ(window->InnermostCurrent(), window->mField);
    EXPECT_FALSE(copy->Disabled());  // the field enables copy
    EXPECT_FALSE(close->Disabled()); // the window base always enables close
    EXPECT_TRUE(other->Disabled());  // nobody answers for it
    EXPECT_TRUE(play->Disabled());

    keyboard::Press(Qt::Key_P, Qt::ControlModifier);
    Drain();
    EXPECT_EQ(window->codes, std::vector<int32_t>{FourCC("Play")});

    // Only the current window's base updates its menu bar.
    auto* front = new RecordingWindow;
    front->OpenWindow();
    Drain();
    copy->SetDisabled(true);
    window->RequestMenuUpdate();
    EXPECT_TRUE(copy->Disabled());
}

// A window rendered offscreen shows its controls where their regions say.
TEST_F(TvWindowTest, ScreenshotShowsControlsAtTheirRegions) {
    auto* window = new RecordingWindow;
    window->SetFieldText(FourCC("name"), "walk");
    window->OpenWindow();
    Drain();
    const QImage shot = Grab(window->Peer());
    ASSERT_EQ(shot.width(), 350);
    const QRgb background = shot.pixel(340, 190);
    auto differing = [&](const ZafRegionStruct& r) {
        int count = 0;
        for (int y = r.top; y <= r.bottom; ++y) {
            for (int x = r.left; x <= r.right; ++x) {
                count += shot.pixel(x, y) != background ? 1 : 0;
            }
        }
        return count;
    };
    for (ZafWindowObject* control : {static_cast<ZafWindowObject*>(window->mLabel),
                                     static_cast<ZafWindowObject*>(window->mField),
                                     static_cast<ZafWindowObject*>(window->mButton)}) {
        EXPECT_EQ(control->Peer()->geometry(),
                  QRect(control->Region().left, control->Region().top, control->Region().Width(),
                        control->Region().Height()));
        EXPECT_GT(differing(control->Region()), 20) << control->Text();
    }
    // Between and around the controls the window is bare.
    EXPECT_EQ(differing(ZafRegionStruct{0, 60, 349, 199}), 0);
    EXPECT_EQ(differing(ZafRegionStruct{270, 0, 349, 24}), 0);
}

} // namespace
