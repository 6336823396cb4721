#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Whether the files the dialogs name stay where they are between runs: not in
// the browser, whose files live in the page's memory (its working folder)
// until handed to the user or the page closes.
extern const bool FilesPersist;

// The most a file written in the page's memory may hold: it is copied twice
// on its way to the user's downloads, within the page's 2 GB.
inline constexpr size_t MaxPageFileBytes = size_t(300) << 20;

// Asks the user for the name of a file to save: a modal save dialog titled
// `caption`, starting at `suggested`, offering `filter` (Qt's form, e.g.
// "PNG image (*.png)"). A name typed without an extension gets the filter's
// first (DefaultSuffix), and the dialog asks before replacing a file of the
// name with it. Returns the chosen path, or "" when the user cancels.
// In the browser no dialog: `suggested` in the page's memory, for
// DeliverSavedFile. Goes through the current handler, so tests can answer
// instead of a user.
std::string AskSaveFileName(const std::string& caption, const std::string& suggested, const std::string& filter);

// The extension of the first pattern of `filter` in Qt's form, without its
// dot: "samplora" for "Samplora lessons (*.samplora)", "tsv" for
// "Tab-separated text (*.tsv *.txt)"; empty for "All files (*)".
std::string DefaultSuffix(const std::string& filter);

using TSaveFileNameHandler =
    std::function<std::string(const std::string& caption, const std::string& suggested, const std::string& filter)>;

// Replaces the handler behind AskSaveFileName and returns the previous one; an
// empty handler restores the real dialog.
TSaveFileNameHandler SetSaveFileNameHandler(TSaveFileNameHandler handler);

// Hands a file written at a path from AskSaveFileName to the user. On the
// desktop it is where the user chose already: nothing to do. In the browser
// its bytes go to the user's downloads under its name, and the page's copy
// is removed; a copy that cannot be read is said in a message box, with the
// system's reason.
void DeliverSavedFile(const std::string& path);

// Lets the user choose an existing file and calls `chosen` with its path,
// not when the user cancels. On the desktop through AskOpenFileName, before
// returning; in the browser from the user's files, later (the page's event
// loop goes on meanwhile), with the path of a copy in the page's memory.
void ChooseFileToOpen(const std::string& caption, const std::string& filter,
                      std::function<void(const std::string& path)> chosen);

// Asks the user for an existing file to open: a modal open dialog titled
// `caption`, offering `filter` in Qt's form. Returns the chosen path, or ""
// when the user cancels. Goes through the current open handler.
std::string AskOpenFileName(const std::string& caption, const std::string& filter);

using TOpenFileNameHandler = std::function<std::string(const std::string& caption, const std::string& filter)>;

// Replaces the handler behind AskOpenFileName and returns the previous one; an
// empty handler restores the real dialog.
TOpenFileNameHandler SetOpenFileNameHandler(TOpenFileNameHandler handler);
