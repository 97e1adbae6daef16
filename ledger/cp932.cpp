#include "ledger/cp932.h"

#include <iconv.h>

#include <array>
#include <mutex>
#include <cstdint>

#include "ledger/errors.h"

namespace ledger::cp932 {
namespace {

bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// One code of the code page: a single byte (0x00..0xFF) or a double byte
// (lead << 8 | trail).
struct Tables {
  // Character of each code; 0 when the code does not decode to a character
  // that encodes back to the same code.  Index: single bytes 0..255, double
  // bytes at their 16-bit value.
  std::array<char32_t, 0x10000> decode{};
  // Code of each character (all of them lie in the basic plane); kNoCode
  // when the code page has none.
  std::array<std::uint16_t, 0x10000> encode;
};

constexpr std::uint16_t kNoCode = 0xFFFF;  // no code ends in 0xFF

char32_t IconvDecodeOne(iconv_t cd, const char* in, size_t inLength) {
  char32_t out[4] = {};
  char* inPtr = const_cast<char*>(in);
  char* outPtr = reinterpret_cast<char*>(out);
  size_t inLeft = inLength;
  size_t outLeft = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return 0;
  if (inLeft != 0 || outLeft != sizeof out - sizeof(char32_t)) return 0;  // exactly one character
  return out[0];
}

const Tables& GetTables() {
  static Tables* tables = nullptr;
  static std::once_flag once;
  std::call_once(once, [] {
    auto* t = new Tables;
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw Error("code page 932 の変換表が見つかりません");
    for (unsigned b = 0; b < 0x80; ++b) t->decode[b] = b;  // ASCII as is, 0x5C below
    for (unsigned b = 0xA1; b <= 0xDF; ++b) {               // half-width katakana
      const char in[1] = {static_cast<char>(b)};
      t->decode[b] = IconvDecodeOne(cd, in, 1);
    }
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsLeadByte(static_cast<unsigned char>(lead))) continue;
      for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
        if (trail == 0x7F) continue;
        const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        t->decode[lead << 8 | trail] = IconvDecodeOne(cd, in, 2);
      }
    }
    iconv_close(cd);
    t->decode[0x5C] = U'\u00A5';
    // Encoding table: each character to the one code that Windows writes for
    // it.  The encoder chooses only for a character that several codes decode
    // to; a character of one code gets that code.
    t->encode.fill(kNoCode);
    std::array<std::uint8_t, 0x10000> codesOf{};
    for (unsigned code = 0x80; code < 0x10000; ++code)
      if (const char32_t c = t->decode[code]; c != 0 && c < 0x10000 && codesOf[c] < 2) ++codesOf[c];
    iconv_t ce = iconv_open("CP932", "UTF-32LE");
    if (ce == reinterpret_cast<iconv_t>(-1)) throw Error("code page 932 の変換表が見つかりません");
    for (unsigned code = 0; code < 0x10000; ++code) {
      const char32_t c = t->decode[code];
      if (c == 0 && code != 0) continue;
      if (c >= 0x10000) continue;  // none does; kept as raw bytes below
      if (t->encode[c] != kNoCode) continue;
      unsigned canonical = code;
      if (code >= 0x80 && code != 0x5C && codesOf[c] > 1) {
        char32_t in[1] = {c};
        char out[4];
        char* inPtr = reinterpret_cast<char*>(in);
        char* outPtr = out;
        size_t inLeft = sizeof in;
        size_t outLeft = sizeof out;
        iconv(ce, nullptr, nullptr, nullptr, nullptr);
        if (iconv(ce, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) continue;
        const size_t n = sizeof out - outLeft;
        canonical = n == 1 ? static_cast<unsigned char>(out[0])
                           : (static_cast<unsigned char>(out[0]) << 8 | static_cast<unsigned char>(out[1]));
      }
      t->encode[c] = static_cast<std::uint16_t>(canonical);
    }
    iconv_close(ce);
    // A duplicate code that encodes to another code does not round-trip: it
    // is kept as raw bytes instead.
    for (unsigned code = 0x80; code < 0x10000; ++code) {
      const char32_t c = t->decode[code];
      if (c == 0) continue;
      if (c >= 0x10000 || t->encode[c] != code) t->decode[code] = code > 0xFF ? kAliasBase + code : 0;
    }
    t->encode[U'\\'] = 0x5C;
    // Look-alikes that input methods type, written as Windows and glibc's
    // CP932 converter write them; decoding keeps the code page's own characters.
    static constexpr std::pair<char32_t, unsigned> kLookAlikes[] = {
        {U'\u301C', 0x8160}, {U'\u2212', 0x817C}, {U'\u2016', 0x8161}, {U'\u2014', 0x815C},
        {U'\u00A2', 0x8191}, {U'\u00A3', 0x8192}, {U'\u00AC', 0x81CA}};
    for (const auto& [c, code] : kLookAlikes)
      if (t->encode[c] == kNoCode) t->encode[c] = static_cast<std::uint16_t>(code);
    tables = t;
  });
  return *tables;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Next code point of a UTF-8 text; false at an invalid sequence.
bool NextUtf8(std::string_view s, size_t& i, char32_t& c) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int extra;
  char32_t min;
  if (b0 < 0x80) {
    c = b0;
    ++i;
    return true;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1, c = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, c = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, c = b0 & 0x07, min = 0x10000;
  } else {
    return false;
  }
  if (i + static_cast<size_t>(extra) >= s.size()) return false;
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((b & 0xC0) != 0x80) return false;
    c = (c << 6) | (b & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  i += static_cast<size_t>(extra) + 1;
  return true;
}

}  // namespace

std::string ToUtf8(std::string_view bytes) {
  const Tables& t = GetTables();
  std::string out;
  out.reserve(bytes.size() * 2);
  for (size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    char32_t c = 0;
    size_t used = 1;
    if (IsLeadByte(b)) {
      if (i + 1 < bytes.size()) {
        const auto trail = static_cast<unsigned char>(bytes[i + 1]);
        c = t.decode[static_cast<unsigned>(b) << 8 | trail];
        if (c != 0) used = 2;
      }
    } else {
      c = t.decode[b];
      if (b == 0) c = 0, used = 1;
    }
    if (c == 0 && b != 0) c = kRawByteBase + b;
    AppendUtf8(out, c);
    i += used;
  }
  return out;
}

namespace {

// Encodes utf8 into out; false at the first character that cannot be
// stored, with bad set to it (0 for invalid UTF-8).
bool Encode(std::string_view utf8, std::string& out, char32_t& bad) {
  const Tables& t = GetTables();
  out.reserve(utf8.size());
  unsigned char rawLead = 0;  // the raw lead byte just written, if any
  char32_t rawCharacter = 0;
  for (size_t i = 0; i < utf8.size();) {
    char32_t c;
    bad = 0;
    if (!NextUtf8(utf8, i, c)) return false;
    // A raw lead byte must not pair with what follows it: the decoder
    // would read the two as one character.
    const auto joinsRawLead = [&](unsigned char next) {
      return rawLead != 0 && t.decode[static_cast<unsigned>(rawLead) << 8 | next] != 0;
    };
    unsigned char first;
    std::string bytes;
    if (c >= kRawByteBase && c <= kRawByteBase + 0xFF) {
      // Only a byte the decoder gives as raw: one that is no character.
      const auto b = static_cast<unsigned char>(c - kRawByteBase);
      if (b == 0 || t.decode[b] != 0) {
        bad = c;
        return false;
      }
      bytes = static_cast<char>(b);
    } else if (c >= kAliasBase && c < kAliasBase + 0x10000 && t.decode[c - kAliasBase] == c) {
      // Only a duplicate code the decoder gives as one.
      const unsigned code = c - kAliasBase;
      bytes = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    } else {
      const unsigned code = c < 0x10000 ? t.encode[c] : kNoCode;
      if (code == kNoCode) {
        bad = c;
        return false;
      }
      if (code > 0xFF) bytes += static_cast<char>(code >> 8);
      bytes += static_cast<char>(code & 0xFF);
    }
    first = static_cast<unsigned char>(bytes[0]);
    if (joinsRawLead(first)) {
      bad = rawCharacter;
      return false;
    }
    out += bytes;
    const bool raw = c >= kRawByteBase && c <= kRawByteBase + 0xFF;
    rawLead = raw && IsLeadByte(first) ? first : 0;
    rawCharacter = c;
  }
  return true;
}

}  // namespace

std::optional<std::string> FromUtf8(std::string_view utf8) {
  std::string out;
  char32_t bad;
  if (!Encode(utf8, out, bad)) return std::nullopt;
  return out;
}

std::string_view CutToCapacity(std::string_view text, std::size_t capacity) {
  if (text.size() <= capacity) return text;
  std::size_t end = 0;
  while (end < capacity) {
    const auto b = static_cast<unsigned char>(text[end]);
    const std::size_t width =
        IsLeadByte(b) && end + 1 < text.size() && IsTrailByte(static_cast<unsigned char>(text[end + 1])) ? 2 : 1;
    if (end + width > capacity) break;
    end += width;
  }
  return text.substr(0, end);
}

std::string FromUtf8OrThrow(std::string_view utf8) {
  std::string out;
  char32_t bad;
  if (Encode(utf8, out, bad)) return out;
  if (bad == 0) throw EncodingError(utf8);
  std::string character;
  AppendUtf8(character, bad);
  throw EncodingError(utf8, character, bad);
}

}  // namespace ledger::cp932
