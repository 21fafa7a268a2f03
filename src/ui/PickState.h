#pragma once
// The pick state of a drop-down choice list. A pick is the pair of the list closing and an entry
// becoming current while a list is open, seen in either order; the combo box reports it once both
// halves have come. The two flags are the popup's own fields; this steps them.

namespace pickstate {

enum class Event {
    ListClosed,    // the drop-down list closed
    PickWhileOpen, // an entry became current while a drop-down list was open
    PickWhileShut, // an entry became current with no drop-down list open
};

// Moves (listClosed, pickSeen) on by one event; true when the pick is to be reported now.
bool Advance(bool& listClosed, bool& pickSeen, Event event);

} // namespace pickstate
