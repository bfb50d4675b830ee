#pragma once

#include <QString>

// The user's settings folder, the same for every user, root included:
// $XDG_DATA_HOME/lanhe, or ~/.local/share/lanhe when that is unset or
// relative (named by the application, so each test program has its own).
QString UserDataFolder();
