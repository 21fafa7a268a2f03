/*
 * Drives a multi-line text field in a shown window and checks when it reports a change, what its
 * text reads back as and how clipboard events act on its Qt peer. The fixture puts the field next
 * to a second one, because an edit is reported only when the current field moves away. Tests type,
 * leave and then read a counter, with Deliver between the steps so that queued events are handled
 * before the next one. The clipboard tests skip the queue and hand events straight to the field.
 */
#include "platform/kit/ZafEventManager.h"

#include "KitFixture.h"
#include "platform/kit/ZafString.h"
#include "platform/kit/ZafText.h"
#include "platform/kit/ZafWindow.h"
#include "platform/kit/ZafWindowManager.h"
#include "support/Keyboard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>

namespace {

// Counts the calls that set the mark, not those that clear it, and still passes both on, so
// Changed() answers as it would for a plain ZafText.
class CountingText : public ZafText {
public:
    CountingText() : ZafText(10, 10, 200, 100) {}
    bool SetChanged(bool changed) override {
        if (changed)
            ++marks;
        return ZafText::SetChanged(changed);
    }
    int marks = 0;
};

class ZafTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = new ZafWindow(0, 0, 300, 200);
        text = new CountingText;
        other = new ZafString(10, 150, 100);
        window->Add(text);
        window->Add(other);
        text->SetText("abc");
        ZafWindowManager::Instance()->Add(window);
        Deliver();
    }
    void TearDown() override { ZafWindowManager::Instance()->CloseAll(); }
    // Makes the text current, types into it and moves on to the other field; a null typed gives a
    // visit without keys. The first Deliver lets the text become current before the keys are sent.
    void Visit(const char* typed) {
        window->SetCurrent(text);
        Deliver();
        if (typed != nullptr)
            keyboard::Type(typed);
        Deliver();
        window->SetCurrent(other);
        Deliver();
    }

    ZafWindow* window = nullptr;
    CountingText* text = nullptr;
    ZafString* other = nullptr;
};

TEST_F(ZafTextTest, ChangedOnceWhenLeftAfterAnEdit) {
    keyboard::Type("x");
    Deliver();
    EXPECT_EQ(text->marks, 0); // typing alone marks nothing
    Visit("de");
    EXPECT_EQ(text->marks, 1);
    EXPECT_TRUE(text->Changed());
    // Changed() is already true from the visit before, so only the counter can show that this one
    // set no new mark.
    Visit(nullptr); // a visit without an edit
    EXPECT_EQ(text->marks, 1);
    Visit("f");
    EXPECT_EQ(text->marks, 2);
}

TEST_F(ZafTextTest, SetTextIsNoChangeAndReadsBack) {
    text->SetText("line one\nline two");
    EXPECT_STREQ(text->Text(), "line one\nline two");
    Visit(nullptr);
    EXPECT_EQ(text->marks, 0);
}

TEST_F(ZafTextTest, CutCopyPasteEventsWorkOnThePeer) {
    auto* edit = static_cast<QPlainTextEdit*>(text->Peer());
    edit->selectAll();
    text->Event(ZafEventStruct(ZafEvCopy, text));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("abc"));
    // The copy left everything selected, so the cut empties the field.
    text->Event(ZafEventStruct(ZafEvCut, text));
    EXPECT_STREQ(text->Text(), "");
    text->Event(ZafEventStruct(ZafEvPaste, text));
    // The first paste leaves the cursor behind its text, so the second appends: abc, then abcabc.
    text->Event(ZafEventStruct(ZafEvPaste, text));
    EXPECT_STREQ(text->Text(), "abcabc");
}

// Paste inserts the clipboard's text in place of the selection, and nothing from a clipboard that
// holds no text.
TEST_F(ZafTextTest, PasteTakesOnlyTheClipboardsText) {
    auto* edit = static_cast<QPlainTextEdit*>(text->Peer());
    QClipboard* clipboard = QApplication::clipboard();
    struct Case {
        const char* what;
        std::function<void()> fill;
        const char* after;
    };
    const Case cases[] = {
        {"an empty clipboard", [clipboard] { clipboard->clear(); }, "abc"},
        {"an image alone",
         [clipboard] {
             // The clipboard takes ownership of the data, so it is not deleted here.
             auto* data = new QMimeData;
             data->setImageData(QImage(4, 4, QImage::Format_RGB32));
             clipboard->setMimeData(data);
         },
         "abc"},
        {"text", [clipboard] { clipboard->setText(QStringLiteral("xy")); }, "xy"},
    };
    for (const Case& c : cases) {
        text->SetText("abc");
        // With all of abc selected, a paste of xy leaves xy alone, and an unchanged abc shows that
        // a paste without text does not delete the selection either.
        edit->selectAll();
        c.fill();
        text->Event(ZafEventStruct(ZafEvPaste, text));
        EXPECT_STREQ(text->Text(), c.after) << c.what;
    }
}

} // namespace
