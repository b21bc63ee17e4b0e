#pragma once
// The built-in string table: texts of layout-file paths, node names and animation names,
// compiled from the fragments in assets/strings/. It is stored enciphered and deciphered in place
// once at start; after that every entry is a NUL-terminated text.

constexpr int kStringTableEntries = 3800;
constexpr int kStringTableEntryBytes = 64;

/// The table's bytes, enciphered with the string-table key until deciphered in place.
extern unsigned char encStringTable[kStringTableEntries][kStringTableEntryBytes];
