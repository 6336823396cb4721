#pragma once

#include <QString>

#include <functional>
#include <string>

class QImage;

// Puts `text` on the clipboard: the system's, or in the browser the user's
// through the page (navigator.clipboard), so other programs can paste it.
void CopyText(const QString& text);

// Whether CopyImage can work here: not in a browser that cannot put a picture
// on the clipboard from a page (no ClipboardItem or clipboard.write).
bool CanCopyImage();

// Puts `image` on the clipboard as a picture (in the browser as PNG). A
// browser may still refuse (no permission, a type it does not take): then
// `refused` is called later with its reason.
void CopyImage(const QImage& image, std::function<void(const std::string& reason)> refused);

// Hands the clipboard's text to `pasted`: the system's at once, or in the
// browser the user's, once the browser gives it (it may ask the user first);
// a refusal calls `refused` with the browser's reason instead.
void PasteText(std::function<void(const QString& text)> pasted,
               std::function<void(const std::string& reason)> refused);
