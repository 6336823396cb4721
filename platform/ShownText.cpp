/*
 * Walks the text once, measuring the UTF-8 sequence at each position: controls and invalid bytes
 * become escapes, other sequences are copied whole. A measured length of 0 marks an invalid byte,
 * and each branch moves the index forward, so the loop ends.
 */
#include "platform/ShownText.h"

#include <cstddef>
#include <cstdint>

namespace {

// The length of the valid UTF-8 sequence at text[i], or 0 where there is
// none (overlong forms, surrogates and values past U+10FFFF included).
size_t SequenceLength(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(i);
  size_t length = 0;
  uint32_t code = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid; this also keeps the reads below in
  // bounds.
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i + k) & 0x3Fu);
  }
  // Indexed by length: a smaller code is overlong, e.g. E0 80 80 decodes to 0, below 0x800, and is
  // refused.
  constexpr uint32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < Least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

void AppendEscaped(std::string& out, uint8_t byte) {
  constexpr char Hex[] = "0123456789abcdef";
  out += "\\x";
  out += Hex[byte >> 4];
  out += Hex[byte & 0xF];
}

}  // namespace

std::string ShownText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t length = SequenceLength(text, i);
    const auto lead = static_cast<uint8_t>(text[i]);
    // C1 controls are U+0080..U+009F: 0xC2 followed by 0x80..0x9F.
    const bool control = lead < 0x20 || lead == 0x7F ||
                         (length == 2 && lead == 0xC2 && static_cast<uint8_t>(text[i + 1]) < 0xA0);
    if (length == 0) {
      AppendEscaped(out, lead);
      // Only one byte is consumed, so a valid character after a broken lead survives: E2 41 gives
      // \xe2, then A.
      ++i;
    } else if (control) {
      for (size_t k = 0; k < length; ++k) AppendEscaped(out, static_cast<uint8_t>(text[i + k]));
      i += length;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}
