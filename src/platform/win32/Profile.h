#pragma once

// Settings that last from one run to the next, under the Win32 profile calls' names: a file of
// sections of keys with text values. file names the file inside the user's configuration folder
// ($XDG_CONFIG_HOME, or ~/.config without it), "pgmmovie/pgmmovie.conf"; it is made, with its
// folder, at the first write. The file is an INI file (QSettings' format: keys and values that
// need it are escaped, so any UTF-8 text goes in and comes back unchanged). Section and key names
// hold no '/' or '\\', which the format takes for a deeper group.
//
// Every write goes to the file before the call returns, so a program that ends at once loses
// nothing, and another process reading the file sees it. Reads of a file or key that is not there
// give the default; a file that cannot be read is one with no keys. Only the calls a window needs
// to keep its size, its delay and a short list of recent folders: one value at a time; a null
// section or key (Win32's listing of all of them) gives the default, never a list.

#include "platform/win32/Types.h"

namespace win32 {

// Copies the value (or def when there is none; null reads as "") into out, cut to size - 1 bytes
// at the end of a whole UTF-8 character, with its terminator; returns the bytes copied, without
// the terminator. size 0 copies nothing.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR out, DWORD size,
                               LPCSTR file);

// The value read as a decimal number (an optional '-' and digits, nothing else but blanks around
// them); def for a key that is not there, is not such a number or does not fit in 32 bits.
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int def, LPCSTR file);

// Sets the value of key in section. A null value removes the key; a null key removes the whole
// section. FALSE when the file could not be written (its folder cannot be made, no room, no
// permission) or file or section is null.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

} // namespace win32
