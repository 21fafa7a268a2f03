/*
 * Asks Qt afresh on each call and hands the names back as UTF-8, so nothing is cached here.
 */
#include "platform/kit/ZafFonts.h"

#include <QFontDatabase>
#include <QGuiApplication>

std::vector<std::string> ZafFontFamilies() {
    std::vector<std::string> names;
    for (const QString& family : QFontDatabase::families())
        names.push_back(family.toStdString());
    return names;
}

std::string ZafDefaultFontFamily() {
    return QGuiApplication::font().family().toStdString();
}
