#pragma once

#include <functional>
#include <string>

// Asks the user for the name of a file to save: a modal save dialog titled
// `caption`, starting at `suggested`, offering `filter` (Qt's form, e.g.
// "PNG image (*.png)"). Returns the chosen path, or "" when the user cancels.
// Goes through the current handler, so tests can answer instead of a user.
std::string AskSaveFileName(const std::string& caption, const std::string& suggested, const std::string& filter);

using TSaveFileNameHandler =
    std::function<std::string(const std::string& caption, const std::string& suggested, const std::string& filter)>;

// Replaces the handler behind AskSaveFileName and returns the previous one; an
// empty handler restores the real dialog.
TSaveFileNameHandler SetSaveFileNameHandler(TSaveFileNameHandler handler);

// Asks the user for an existing file to open: a modal open dialog titled
// `caption`, offering `filter` in Qt's form. Returns the chosen path, or ""
// when the user cancels. Goes through the current open handler.
std::string AskOpenFileName(const std::string& caption, const std::string& filter);

using TOpenFileNameHandler = std::function<std::string(const std::string& caption, const std::string& filter)>;

// Replaces the handler behind AskOpenFileName and returns the previous one; an
// empty handler restores the real dialog.
TOpenFileNameHandler SetOpenFileNameHandler(TOpenFileNameHandler handler);
