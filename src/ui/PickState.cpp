/*
 * Steps two flags held by the caller that remember which half of a pick came first; the half that
 * completes it clears both for the next pick.
 */
#include "ui/PickState.h"

namespace pickstate {

bool Advance(bool& listClosed, bool& pickSeen, Event event) {
    if (event == Event::ListClosed) {
        if (pickSeen) {
            listClosed = false;
            pickSeen = false;
            return true;
        }
        listClosed = true;
        return false;
    }
    if (listClosed) {
        listClosed = false;
        pickSeen = false;
        return true;
    }
    if (event == Event::PickWhileOpen)
        pickSeen = true;
    return false;
}

} // namespace pickstate
