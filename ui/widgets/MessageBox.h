#pragma once

#include <functional>
#include <string>

// The program's name: the caption of its own message boxes and its titles.
inline constexpr char AppTitle[] = "Samplora Demo";

// Shows a modal message box with `text`, `caption` and one OK button, no icon
// (in the browser: a box over the window that returns at once). Goes through
// the current handler, so tests can replace the modal window.
void ShowMessage(const std::string& text, const std::string& caption);

using TMessageHandler = std::function<void(const std::string& text, const std::string& caption)>;

// Replaces the handler behind ShowMessage and returns the previous one; an
// empty handler restores the real message box.
TMessageHandler SetMessageHandler(TMessageHandler handler);

// Asks a modal question with `text`, `caption` and the buttons OK and Cancel;
// true when the user chose OK (in the browser, which cannot wait: true). Goes
// through the current question handler.
bool AskQuestion(const std::string& text, const std::string& caption);

using TQuestionHandler = std::function<bool(const std::string& text, const std::string& caption)>;

// Replaces the handler behind AskQuestion and returns the previous one; an
// empty handler restores the real box.
TQuestionHandler SetQuestionHandler(TQuestionHandler handler);
