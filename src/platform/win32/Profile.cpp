/*
 * Keeps small text settings in INI files by opening a fresh QSettings for each call, so no
 * settings object outlives a call. Both getters fetch through Read, whose false result makes them
 * fall back to the caller's default; the integer getter then parses the text. The writer makes the
 * folder, changes or removes entries, and syncs before it reports success.
 */
#include "platform/win32/Profile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QString>

#include <charconv>
#include <cstring>
#include <string>

namespace win32 {

namespace {

QString PathOf(LPCSTR file) {
    // Read each time: a test (or the user's session) may point XDG_CONFIG_HOME elsewhere.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return folder + QLatin1Char('/') + QString::fromUtf8(file);
}

// The key's place in the settings: "section/key".
QString KeyOf(LPCSTR section, LPCSTR key) {
    return QString::fromUtf8(section) + QLatin1Char('/') + QString::fromUtf8(key);
}

bool Read(LPCSTR section, LPCSTR key, LPCSTR file, std::string* value) {
    if (section == nullptr || key == nullptr || file == nullptr) {
        return false;
    }
    const QSettings settings(PathOf(file), QSettings::IniFormat);
    const QVariant v = settings.value(KeyOf(section, key));
    // Only an absent key is invalid: one stored with empty text is found, and gives "" rather than
    // the default.
    if (!v.isValid()) {
        return false;
    }
    *value = v.toString().toStdString();
    return true;
}

} // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR out, DWORD size,
                               LPCSTR file) {
    std::string value;
    if (!Read(section, key, file, &value)) {
        value = def != nullptr ? def : "";
    }
    // Must come before size - 1, which would wrap round for an unsigned 0.
    if (out == nullptr || size == 0) {
        return 0;
    }
    // With "aé" (61 C3 A9) and size 3, n starts at 2, where A9 is a continuation byte, so it drops
    // to 1 and only "a" is copied.
    std::size_t n = std::min<std::size_t>(value.size(), size - 1);
    // No half character at the cut.
    while (n > 0 && n < value.size() && (static_cast<unsigned char>(value[n]) & 0xC0u) == 0x80u) {
        --n;
    }
    std::memcpy(out, value.data(), n);
    out[n] = '\0';
    return static_cast<DWORD>(n);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int def, LPCSTR file) {
    std::string value;
    if (!Read(section, key, file, &value)) {
        return static_cast<UINT>(def);
    }
    const std::size_t first = value.find_first_not_of(" \t");
    const std::size_t last = value.find_last_not_of(" \t");
    // Empty or all-blank text leaves both positions at npos, unusable as offsets below.
    if (first == std::string::npos) {
        return static_cast<UINT>(def);
    }
    const char* begin = value.data() + first;
    const char* end = value.data() + last + 1;
    int parsed = 0;
    const auto [stop, ec] = std::from_chars(begin, end, parsed);
    // Stopping early rejects "12px"; ec catches overflow and text with no leading number, "+5"
    // included.
    if (ec != std::errc() || stop != end) {
        return static_cast<UINT>(def);
    }
    // A negative number wraps, -1 to 0xFFFFFFFF; casting to int recovers it.
    return static_cast<UINT>(parsed);
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    if (section == nullptr || file == nullptr) {
        return FALSE;
    }
    const QString path = PathOf(file);
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return FALSE;
    }
    QSettings settings(path, QSettings::IniFormat);
    if (key == nullptr) {
        settings.remove(QString::fromUtf8(section));
    } else if (value == nullptr) {
        settings.remove(KeyOf(section, key));
    } else {
        settings.setValue(KeyOf(section, key), QString::fromUtf8(value));
    }
    // Forces the write now, so that the status below covers it.
    settings.sync();
    return settings.status() == QSettings::NoError ? TRUE : FALSE;
}

} // namespace win32
