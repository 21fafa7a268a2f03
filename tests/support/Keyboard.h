#pragma once

// Keys in tests go where a real keyboard sends them: to the application's focus widget. A test
// that sent them to a widget of its choosing would pass while the keys a person types went to
// another object (focus the program gave that never reached Qt's keyboard focus).

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string_view>

namespace keyboard {

// The widget that has the keyboard; a failure of the test when none has.
inline QWidget* Focus() {
    QWidget* widget = QApplication::focusWidget();
    EXPECT_NE(widget, nullptr) << "no widget has the keyboard focus";
    return widget;
}

// One key at a time, each to the widget that has the keyboard when it is pressed.
inline void Type(std::string_view text) {
    for (const char c : text) {
        if (QWidget* widget = Focus()) {
            QTest::keyClick(widget, c);
        }
    }
}

inline void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (QWidget* widget = Focus()) {
        QTest::keyClick(widget, key, modifiers);
    }
}

} // namespace keyboard
