#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMessageBox;
class QWidget;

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

// The real box of ShowMessage, not yet shown: `text` as plain text, whatever
// markup it holds (it often repeats a file's or an address's words), no link
// in it opened, `caption`, one OK button, no icon.
std::unique_ptr<QMessageBox> NewMessageBox(const std::string& text, const std::string& caption,
                                           QWidget* parent = nullptr);

// Asks a modal question with `text`, `caption` and the buttons OK and Cancel;
// true when the user chose OK (in the browser, which cannot wait: true). Goes
// through the current question handler.
bool AskQuestion(const std::string& text, const std::string& caption);

using TQuestionHandler = std::function<bool(const std::string& text, const std::string& caption)>;

// Replaces the handler behind AskQuestion and returns the previous one; an
// empty handler restores the real box.
TQuestionHandler SetQuestionHandler(TQuestionHandler handler);

// The real box of AskQuestion, not yet shown: `text` as plain text, no link
// opened, `caption`, OK and Cancel with Cancel the default.
std::unique_ptr<QMessageBox> NewQuestionBox(const std::string& text, const std::string& caption,
                                            QWidget* parent = nullptr);

using TChosen = std::function<void(int index)>;

// Asks the user to choose one of `items` (at least one) under `text` and
// `caption`, and calls `chosen` with the index of the one chosen, not at all
// on Cancel. On the desktop the dialog is modal and `chosen` is called before
// the return; in the browser, which cannot wait, the dialog opens over the
// window and `chosen` follows. Goes through the current choice handler.
void AskChoice(const std::string& text, const std::string& caption, const std::vector<std::string>& items,
               TChosen chosen);

using TChoiceHandler = std::function<void(const std::string& text, const std::string& caption,
                                          const std::vector<std::string>& items, TChosen chosen)>;

// Replaces the handler behind AskChoice and returns the previous one; an
// empty handler restores the real dialog.
TChoiceHandler SetChoiceHandler(TChoiceHandler handler);
