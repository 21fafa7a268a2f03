#include "ui/PickState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pickstate::Event;

// Runs a gesture written as letters (c: list closes, o: pick while open, s: pick while shut) and
// returns where the reports fell, as a string of the same length ('R' reported, '.' not).
std::string RunGesture(const std::string& gesture, bool& listClosed, bool& pickSeen) {
    std::string reports;
    for (char e : gesture) {
        const Event event = e == 'c'   ? Event::ListClosed
                            : e == 'o' ? Event::PickWhileOpen
                                       : Event::PickWhileShut;
        reports += pickstate::Advance(listClosed, pickSeen, event) ? 'R' : '.';
    }
    return reports;
}

TEST(PickStateTest, ReportsOncePerGestureInEitherOrder) {
    struct Case {
        const char* gesture;
        const char* reports;
        bool listClosed, pickSeen; // the state left behind
    } cases[] = {
        {"oc", ".R", false, false},   // pick, then the list closes
        {"co", ".R", false, false},   // the list closes, then the pick arrives
        {"s", ".", false, false},     // a change with no list open is no pick
        {"c", ".", true, false},      // opened and closed without a pick: Closed
        {"cs", ".R", false, false},   // ...so the next change, whatever its cause, reports
        {"css", ".R.", false, false}, // and only that one
        {"cc", "..", true, false},    // Closed stays Closed
        {"oo", "..", false, true},    // Picked stays Picked
        {"oocoo", "..R..", false, true}, {"ocs", ".R.", false, false},
    };
    for (const Case& c : cases) {
        bool listClosed = false, pickSeen = false;
        EXPECT_EQ(RunGesture(c.gesture, listClosed, pickSeen), c.reports) << c.gesture;
        EXPECT_EQ(listClosed, c.listClosed) << c.gesture;
        EXPECT_EQ(pickSeen, c.pickSeen) << c.gesture;
    }
}

} // namespace
