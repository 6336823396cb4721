#pragma once

#include <functional>
#include <string>

// Shows a modal message box with `text`, `caption` and one OK button, no icon.
// Goes through the current handler, so tests can replace the modal window.
void ShowMessage(const std::string& text, const std::string& caption);

using TMessageHandler = std::function<void(const std::string& text, const std::string& caption)>;

// Replaces the handler behind ShowMessage and returns the previous one; an
// empty handler restores the real message box.
TMessageHandler SetMessageHandler(TMessageHandler handler);
