// Code page 932 texts to and from UTF-8: lossless for every byte sequence a
// file can hold, and a clear refusal of what the code page cannot hold.
#include <gtest/gtest.h>

#include "ledger/cp932.h"
#include "ledger/errors.h"

namespace ledger_test {
namespace {

using namespace ledger;

void ExpectRoundTrip(std::string_view bytes) {
  const std::string utf8 = cp932::ToUtf8(bytes);
  const auto back = cp932::FromUtf8(utf8);
  ASSERT_TRUE(back.has_value()) << "no way back for " << ::testing::PrintToString(std::string(bytes));
  ASSERT_EQ(*back, bytes);
}

TEST(Cp932, CharactersBothWays) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Food 123 ~!", "Food 123 ~!"},
      {"\xB1\xB2\xB3\xDF", "ｱｲｳﾟ"},               // half-width katakana
      {"\x82\xA0\x83\x41", "あア"},                 // hiragana, katakana
      {"\x89\xC6\x8C\x76\x95\xEB", "家計簿"},
      {"\x90\x48\x94\xEF", "食費"},
      {"\x81\x40", "　"},                           // full-width blank
      {"\x82\x60\x82\x54", "Ａ５"},
      {"\x81\x8F", "￥"},                           // full-width yen
      {"\x81\x5F", "＼"},
      {"\x81\x60", "～"},
      {"\x81\x7C", "－"},
      {"\x5C" "1,000", "¥1,000"},                   // the yen sign of money text
      {"\xFA\x5C", "纊"},                           // IBM extension, as Windows writes it
      {"\x87\x54\x81\xE0", "Ⅰ≒"},                   // NEC row 13
      {"", ""},
  };
  for (const auto& [bytes, utf8] : cases) {
    EXPECT_EQ(cp932::ToUtf8(bytes), utf8);
    EXPECT_EQ(cp932::FromUtf8(utf8), std::optional<std::string>(bytes)) << utf8;
  }
}

TEST(Cp932, BackslashAndYenBothBecomeByte5C) {
  EXPECT_EQ(cp932::ToUtf8("\x5C"), "\u00A5");
  EXPECT_EQ(cp932::FromUtf8("\\"), std::optional<std::string>("\x5C"));
  EXPECT_EQ(cp932::FromUtf8("\u00A5"), std::optional<std::string>("\x5C"));
  EXPECT_EQ(cp932::FromUtf8("C:\\¥"), std::optional<std::string>("C:\x5C\x5C"));
}

TEST(Cp932, NameCutInsideADoubleByteCharacterComesBackByteExact) {
  // "Aあいうえお" and the lead byte of "か": a 12-byte name cut by its capacity.
  const std::string_view cut = "A\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8\x82";
  const std::string utf8 = cp932::ToUtf8(cut);
  EXPECT_EQ(utf8.rfind("Aあいうえお", 0), 0u);
  ExpectRoundTrip(cut);
  // The lone lead byte followed by more text, as in a compared or rejoined name.
  ExpectRoundTrip(std::string(cut) + "B");
  ExpectRoundTrip(std::string(cut) + "\x82\xA9");
}

TEST(Cp932, EverySingleByteComesBack) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    ExpectRoundTrip(std::string(1, static_cast<char>(b)));
    ExpectRoundTrip(std::string("x") + static_cast<char>(b) + "x");
  }
}

TEST(Cp932, EveryPairOfBytesComesBack) {
  for (int lead = 0; lead < 256; ++lead)
    for (int trail = 0; trail < 256; ++trail) {
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      ExpectRoundTrip(std::string_view(pair, 2));
      if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(Cp932, DuplicateNecAndIbmCodesKeepTheirBytes) {
  // Pairs of codes for one character; Windows writes the first of each.
  const std::pair<std::string_view, std::string_view> pairs[] = {
      {"\xFA\x5C", "\xED\x40"},  // 纊: IBM extension / NEC-selected IBM extension
      {"\x81\xE0", "\x87\x90"},  // ≒
      {"\x81\xCA", "\xEE\xF9"},  // ￢
      {"\x81\xCA", "\xFA\x54"},
      {"\x87\x54", "\xFA\x4A"},  // Ⅰ
      {"\x87\x82", "\xFA\x59"},  // №
  };
  for (const auto& [written, duplicate] : pairs) {
    SCOPED_TRACE(::testing::PrintToString(std::string(duplicate)));
    ExpectRoundTrip(written);
    ExpectRoundTrip(duplicate);
    ExpectRoundTrip(std::string(duplicate) + std::string(written));
    EXPECT_NE(cp932::ToUtf8(duplicate), cp932::ToUtf8(written));
    // Typing the character gives the bytes Windows writes.
    EXPECT_EQ(cp932::FromUtf8(cp932::ToUtf8(written)), std::optional<std::string>(written));
  }
}

TEST(Cp932, LookAlikesTypedOnLinuxEncodeAsWindowsWritesThem) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"\u301C", "\x81\x60"},  // wave dash
      {"\u2212", "\x81\x7C"},  // minus sign
      {"\u2016", "\x81\x61"},  // double vertical line
      {"\u2014", "\x81\x5C"},  // em dash
      {"\u00A2", "\x81\x91"},  // cent
      {"\u00A3", "\x81\x92"},  // pound
      {"\u00AC", "\x81\xCA"},  // not sign
      {"10時\u301C12時 会議", "10\x8E\x9E\x81\x60" "12\x8E\x9E\x20\x89\xEF\x8B\x63"},
  };
  for (const auto& [typed, bytes] : cases) {
    SCOPED_TRACE(typed);
    EXPECT_EQ(cp932::FromUtf8(typed), std::optional<std::string>(bytes));
    EXPECT_EQ(cp932::FromUtf8OrThrow(typed), bytes);
  }
  // Reading keeps the code page's own characters, so stored bytes come back.
  const std::pair<std::string_view, std::string_view> read[] = {
      {"\x81\x60", "～"}, {"\x81\x7C", "－"}, {"\x81\x61", "∥"}, {"\x81\x5C", "―"},
      {"\x81\x91", "￠"}, {"\x81\x92", "￡"}, {"\x81\xCA", "￢"}};
  for (const auto& [bytes, shown] : read) {
    EXPECT_EQ(cp932::ToUtf8(bytes), shown);
    ExpectRoundTrip(bytes);
  }
}

TEST(Cp932, RefusalNamesTheFirstCharacterThatCannotBeStored) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"旅行😀", "「😀」(U+1F600)"},
      {"a가b€", "「가」(U+AC00)"},
      {"〜€", "「€」(U+20AC)"},
  };
  for (const auto& [typed, named] : cases) {
    try {
      cp932::FromUtf8OrThrow(typed);
      ADD_FAILURE() << typed << " was accepted";
    } catch (const EncodingError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(typed), std::string::npos) << message;
      EXPECT_NE(message.find(std::string("家計簿で使えない文字") + std::string(named)), std::string::npos)
          << message;
    }
  }
}

TEST(Cp932, TextTheCodePageCannotHoldIsRefused) {
  for (std::string_view typed : {"😀", "a😀b", "가", "€", "\xFF", "\x80", "\xC0\xAF", "\xED\xA0\x80", "\xE3\x81",
                                 "\xF4\x90\x80\x80"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(typed)));
    EXPECT_FALSE(cp932::FromUtf8(typed).has_value());
  }
  try {
    cp932::FromUtf8OrThrow("食費😀");
    ADD_FAILURE() << "an emoji was accepted";
  } catch (const EncodingError& e) {
    EXPECT_NE(std::string(e.what()).find("食費😀"), std::string::npos);
  }
  EXPECT_EQ(cp932::FromUtf8OrThrow("食費"), "\x90\x48\x94\xEF");
}

// Private-use characters the decoder never gives would be stored as other
// characters (or NUL bytes): refused by name like any other.
TEST(Cp932, PrivateUseCharactersTheDecoderNeverGivesAreRefused) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"\U00108260", "U+108260"},                // would be 82 60, "Ａ"
      {"\U00100000", "U+100000"},                // would be 00 00
      {"\U0010FF00", "U+10FF00"},                // a raw NUL
      {"a\U0010FF41", "U+10FF41"},               // a raw "A"
      {"\U0010FFB1", "U+10FFB1"},                // a raw "ｱ"
      {"\U0010FF82\U0010FFA0", "U+10FF82"},      // the two bytes would read as "あ"
      {"\U0010FF82\uFF71", "U+10FF82"},         // the lead byte would pair with "ｱ"
  };
  for (const auto& [typed, named] : cases) {
    SCOPED_TRACE(named);
    EXPECT_FALSE(cp932::FromUtf8(typed).has_value());
    try {
      cp932::FromUtf8OrThrow(typed);
      ADD_FAILURE() << "accepted";
    } catch (const EncodingError& e) {
      EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
    }
  }
  // What the decoder does give still comes back as its bytes.
  EXPECT_EQ(cp932::FromUtf8(cp932::ToUtf8("\xED\x40")), std::optional<std::string>("\xED\x40"));
  EXPECT_EQ(cp932::FromUtf8("\U0010FF82 "), std::optional<std::string>("\x82 "));
}

TEST(Cp932, CutsFallOnCharacterBoundaries) {
  const struct {
    std::string_view text;
    std::size_t capacity;
    std::string_view kept;
  } cases[] = {
      {"A\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8\x82\xA9", 12, "A\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8"},
      {"\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8\x82\xA9\x82\xAB", 12,
       "\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8\x82\xA9"},  // exactly six whole characters
      {"ABCDEFGHIJKLM", 12, "ABCDEFGHIJKL"},
      {"ABC", 12, "ABC"},
      {"\xB1\xB2\xB3\xB4\xB5\xB6", 5, "\xB1\xB2\xB3\xB4\xB5"},  // half-width katakana are single bytes
      {"\x5C\x82\xA0", 2, "\x5C"},
      {"AB\x82 CDEFGHIJKLMN", 12, "AB\x82 CDEFGHIJ"},  // a lead byte without its trail is one byte
      {"", 12, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(cp932::CutToCapacity(c.text, c.capacity), c.kept);
  }
}

}  // namespace
}  // namespace ledger_test
