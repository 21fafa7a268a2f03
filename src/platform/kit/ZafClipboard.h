#pragma once

// The kit's clipboard for pictures: what an object shows on screen, put on the system clipboard as
// an image (over the toolkit's clipboard), for any window. Text fields keep their own cut, copy and
// paste.

class ZafWindowObject;

class ZafClipboard {
public:
    // Puts the object's whole area, drawn as it is on screen (also where a scrolling view hides
    // part of it), on the clipboard as an image; false (the clipboard as it was) when the object
    // has no peer or no area.
    static bool CopyImageOf(ZafWindowObject* object);
};
