/*
 * Copies text and pictures to the clipboard and pastes text from it, in one of two builds chosen
 * by Q_OS_WASM. The desktop build asks Qt's clipboard and is done before returning. The browser
 * build calls navigator.clipboard, whose promises settle later through functions exported to
 * JavaScript; these find the caller's callbacks in function-local statics, filled before the
 * request is made. One slot serves pictures and one serves pastes, so a newer request's callbacks
 * replace the older ones.
 */
#include "ui/widgets/Clipboard.h"

#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <utility>

#ifdef Q_OS_WASM
#include <emscripten/bind.h>
#include <emscripten/val.h>

namespace {

using emscripten::val;

// Holds the callback of the latest CopyImage, since the exported ImageRefused receives just the
// error from JavaScript.
std::function<void(const std::string&)>& RefusedHandler() {
  static std::function<void(const std::string&)> handler;
  return handler;
}

// What the browser gave as its reason for refusing, as text.
std::string ReasonOf(const val& error) {
  return error.isUndefined() || error.isNull() ? std::string("refused") : error.call<std::string>("toString");
}

// The page's clipboard refused a picture: its reason to the one waiting.
void ImageRefused(val error) {
  if (RefusedHandler()) RefusedHandler()(ReasonOf(error));
}

// Undefined where the browser offers the page no clipboard, so callers test it before reading a
// method from it.
val Clipboard() { return val::global("navigator")["clipboard"]; }

struct TPasteHandlers {
  std::function<void(const QString&)> Pasted;
  std::function<void(const std::string&)> Refused;
};

TPasteHandlers& PasteHandlers() {
  static TPasteHandlers handlers;
  return handlers;
}

// embind hands a JavaScript string over as UTF-8, which is what fromStdString expects.
void TextPasted(std::string text) {
  if (PasteHandlers().Pasted) PasteHandlers().Pasted(QString::fromStdString(text));
}

void PasteRefused(val error) {
  if (PasteHandlers().Refused) PasteHandlers().Refused(ReasonOf(error));
}

}  // namespace

// Promises take JavaScript functions, so the handlers are exported under these names. CopyImage
// and PasteText look them up by the same strings, so a rename must change both places.
EMSCRIPTEN_BINDINGS(samplora_clipboard) {
  emscripten::function("samploraImageRefused", &ImageRefused);
  emscripten::function("samploraTextPasted", &TextPasted);
  emscripten::function("samploraPasteRefused", &PasteRefused);
}

// Written straight to the page's clipboard: Qt 6.4's own path would make a
// ClipboardItem even for text, which not every browser has.
void CopyText(const QString& text) {
  QGuiApplication::clipboard()->setText(text);  // for pasting inside the program
  const val clipboard = Clipboard();
  if (clipboard.isUndefined() || clipboard["writeText"].isUndefined()) return;
  clipboard.call<val>("writeText", val(text.toStdString()));
}

bool CanCopyImage() {
  const val clipboard = Clipboard();
  return !clipboard.isUndefined() && !clipboard["write"].isUndefined() &&
         !val::global("ClipboardItem").isUndefined();
}

void CopyImage(const QImage& image, std::function<void(const std::string& reason)> refused) {
  // Stored ahead of the check so that the direct ImageRefused call below reaches this caller too.
  RefusedHandler() = std::move(refused);
  if (!CanCopyImage()) {
    ImageRefused(val("this browser cannot copy pictures"));
    return;
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  // A copy: a view into the program's memory would not survive its growth.
  const auto* data = reinterpret_cast<const unsigned char*>(png.constData());
  const val bytes = val::global("Uint8Array").new_(val(emscripten::typed_memory_view(size_t(png.size()), data)));
  val parts = val::array();
  parts.call<void>("push", bytes);
  val type = val::object();
  type.set("type", val("image/png"));
  val entries = val::object();
  entries.set("image/png", val::global("Blob").new_(parts, type));
  val items = val::array();
  items.call<void>("push", val::global("ClipboardItem").new_(entries));
  // Just a rejection is followed: success calls nothing back.
  Clipboard().call<val>("write", items).call<val>("catch", val::module_property("samploraImageRefused"));
}

void PasteText(std::function<void(const QString& text)> pasted,
               std::function<void(const std::string& reason)> refused) {
  PasteHandlers() = {std::move(pasted), std::move(refused)};
  const val clipboard = Clipboard();
  if (clipboard.isUndefined() || clipboard["readText"].isUndefined()) {
    PasteRefused(val("this browser does not let a page read the clipboard"));
    return;
  }
  // One of the two runs: the first with the text, the second with the error.
  clipboard.call<val>("readText")
      .call<val>("then", val::module_property("samploraTextPasted"), val::module_property("samploraPasteRefused"));
}

#else

void CopyText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

void PasteText(std::function<void(const QString& text)> pasted,
               std::function<void(const std::string& reason)> refused) {
  (void)refused;  // the system's clipboard always answers
  // Runs before PasteText returns, and `pasted` must hold a function: calling an empty
  // std::function throws.
  pasted(QGuiApplication::clipboard()->text());
}

bool CanCopyImage() { return true; }

void CopyImage(const QImage& image, std::function<void(const std::string& reason)> refused) {
  (void)refused;  // the system's clipboard takes any picture
  QGuiApplication::clipboard()->setImage(image);
}

#endif
