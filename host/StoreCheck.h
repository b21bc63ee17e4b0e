#pragma once

// The kill tests' checker of a store file (a copy taken with its log): SQLite's own integrity
// report, then the rows a kill must never lose, read straight from the file.

#include <string>

/// Prints "integrity: <report>", then "row <key> <value>" for the level, the coins, the pending
/// coins and every purchase counter, then "pack <id> <coins>" for each coin pack; 0 when the
/// file opened and its report is "ok".
int checkStoreFile(const std::string& path);
