#pragma once
// The font families the system offers, by name, sorted as the system sorts them, and the family of
// the application's default font.

#include <string>
#include <vector>

std::vector<std::string> ZafFontFamilies();
std::string ZafDefaultFontFamily();
