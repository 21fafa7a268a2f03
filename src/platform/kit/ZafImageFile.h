#pragma once

// The kit's picture files: what an object shows on screen written as an image file (PNG), through
// the toolkit's image writer, for any window.

#include <string>

class ZafWindowObject;

class ZafImageFile {
public:
    // Writes the object's whole area as it is drawn on screen (also where a scrolling view hides
    // part of it) to path as a PNG file; false when the object shows nothing or the file cannot
    // be written (*why then says why, in the writer's words).
    static bool SaveShownAsPng(ZafWindowObject* object, const std::string& path, std::string* why);
};
