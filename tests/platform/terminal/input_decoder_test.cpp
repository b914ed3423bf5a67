// The input decoder: what curses hands back raw becomes whole keys or nothing.
#include "platform/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gooibak {
namespace {

using namespace std::chrono_literals;

// Feeds text as raw characters, `gap` apart, and returns the keys that came out.
struct Feeder {
  InputDecoder decoder;
  TimePoint now{};

  std::string type(const std::u32string& text, Milliseconds gap = 1ms) {
    std::string keys;
    for (const char32_t ch : text) {
      now += gap;
      if (const auto event = decoder.character(ch, now)) {
        EXPECT_EQ(event->kind, InputEvent::Kind::Key);
        keys += event->key == InputSink::KEY_SPECIAL ? '?' : static_cast<char>(event->key);
      }
    }
    return keys;
  }
  void wait(Milliseconds ms) { now += ms; }
};

TEST(InputDecoder, SequencesAreDroppedWholeAndKeysAroundThemKept) {
  struct Case {
    const char* name;
    std::u32string input;
    std::string keys;
  } cases[] = {
      {"plain keys", U"j4\r", "j4\r"},
      {"F1 of PuTTY", U"1\x1b[11~2", "12"},
      {"CSI-u", U"\x1b[57;5u3", "3"},
      {"intermediate bytes", U"\x1b[1 q5", "5"},
      {"SS3", U"\x1bOP\x1bO1;5Q7", "7"},
      {"OSC ended by BEL", U"\x1b]0;title 123\x07" U"8", "8"},
      {"OSC ended by ST", U"\x1b]11;rgb:1/2/3\x1b\\4", "4"},
      {"DCS", U"\x1bP1$r0m\x1b\\6", "6"},
      {"APC, PM and SOS", U"\x1b_12\x1b\\\x1b^34\x1b\\\x1bX56\x1b\\7", "7"},
      {"Alt with a key", U"\x1b" U"3\x1bj5", "5"},
      {"ESC ESC then a sequence", U"\x1b\x1b[2~1", "1"},
      {"a sequence cut by another", U"\x1b[12\x1b[13~2", "2"},
      {"cancelled by CAN", U"\x1b[12\x18" U"3", "3"},
      {"control inside a sequence", U"\x1b[1\r2~4", "4"},
      {"8-bit CSI and SS3", U"\x9b" U"12~\x8f" U"P5", "5"},
      {"8-bit OSC to 8-bit ST", U"\x9d" U"0;12\x9c" U"6", "6"},
      {"other 8-bit controls", U"\x85" U"1", "1"},
      {"SGR mouse report", U"\x1b[<0;11;10M\x1b[<0;11;10m2", "2"},
      {"X10 mouse report with digits in it", U"\x1b[M 14\x1b[M#142", "2"},
      {"bracketed paste", U"\x1b[200~3\x1b[11~4\x1b[201~5", "5"},
      {"paste end alone", U"\x1b[201~6", "6"},
      {"a key without ASCII", U"\u00e9" U"1", "?1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Feeder f;
    EXPECT_EQ(f.type(c.input), c.keys);
    EXPECT_TRUE(f.decoder.idle());
  }
}

TEST(InputDecoder, TheRestOfASequenceMayComeUpToASecondLater) {
  Feeder f;
  EXPECT_EQ(f.type(U"\x1b[1;5"), "");
  f.wait(900ms);
  EXPECT_EQ(f.type(U"A"), "");
  EXPECT_TRUE(f.decoder.idle());
  // Longer than that, what was cut off is forgotten and the next key counts.
  EXPECT_EQ(f.type(U"\x1b[1;"), "");
  f.wait(InputDecoder::SEQUENCE_PATIENCE + 1ms);
  EXPECT_EQ(f.type(U"3"), "3");
  // A lone Escape key eats nothing typed after a pause.
  EXPECT_EQ(f.type(U"\x1b"), "");
  f.wait(500ms);
  EXPECT_EQ(f.type(U"4"), "4");
}

TEST(InputDecoder, WhatALoneEscBeginsIsASequenceHoweverLateItComes) {
  // ESC, a pause, the rest: as a slow or splitting link delivers keys and replies. None
  // of it is a key, and the key typed after it counts.
  struct Case {
    const char* name;
    std::u32string rest;
  } cases[] = {
      {"Ctrl-Up", U"[1;5A"},
      {"F5", U"[15~"},
      {"F12", U"[24~"},
      {"F1 as SS3", U"OP"},
      {"a motion report", U"[<35;20;10M"},
      {"device attributes", U"[?62;22c"},
      {"XTVERSION", U"P>|XTerm(379)\x1b\\"},
      {"an OSC colour answer", U"]11;rgb:0000/0000/0000\x07"},
      {"an APC answer", U"_Gi=1;OK\x1b\\"},
  };
  for (const Milliseconds pause : {500ms, 1000ms, 2000ms, 60000ms}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " after " + std::to_string(pause.count()) + " ms");
      Feeder f;
      EXPECT_EQ(f.type(U"\x1b"), "");
      f.wait(pause);
      EXPECT_EQ(f.type(c.rest), "");
      EXPECT_TRUE(f.decoder.idle());
      EXPECT_EQ(f.type(U"3"), "3");
    }
  }
}

TEST(InputDecoder, ASequenceSentAByteEveryHalfSecondPlaysNothing) {
  for (const std::u32string& sequence : {std::u32string(U"\x1b[1;5A"), std::u32string(U"\x1b[?62;22c"),
                                         std::u32string(U"\x1bP>|XTerm(379)\x1b\\")}) {
    Feeder f;
    EXPECT_EQ(f.type(sequence, 450ms), "");
    EXPECT_TRUE(f.decoder.idle());
    EXPECT_EQ(f.type(U"4", 450ms), "4");
  }
}

TEST(InputDecoder, AKeyAfterAReportThatNeverEndsCountsAfterTheSequencesPatience) {
  for (const std::u32string& half : {std::u32string(U"\x1b[?62;2"), std::u32string(U"\x1bP>|XTe"),
                                     std::u32string(U"\x1b]11;rgb:00"), std::u32string(U"\x1bO")}) {
    Feeder f;
    EXPECT_EQ(f.type(half), "");
    f.wait(InputDecoder::SEQUENCE_PATIENCE + 1ms);
    EXPECT_EQ(f.type(U"5"), "5");
  }
  // After a lone ESC, a key that begins no sequence is a key of its own once Alt's moment
  // has passed, and Alt with it before.
  Feeder f;
  EXPECT_EQ(f.type(U"\x1b"), "");
  f.wait(InputDecoder::ALT_PATIENCE - 1ms);
  EXPECT_EQ(f.type(U"j"), "");
  EXPECT_EQ(f.type(U"\x1b"), "");
  f.wait(2000ms);
  EXPECT_EQ(f.type(U"j"), "j");
}

TEST(InputDecoder, APasteWithoutItsEndIsLeftBehindAfterAPause) {
  Feeder f;
  EXPECT_EQ(f.type(U"\x1b[200~1234"), "");
  EXPECT_EQ(f.type(U"5678", 200ms), "");
  f.wait(InputDecoder::PASTE_PATIENCE + 1ms);
  EXPECT_EQ(f.type(U"5"), "5");
}

// Text as terminal replies carry it (sixel data, base64, colour specs): digits and the
// letters that are keys during a turn, and no terminator of any kind.
std::u32string replyText(std::size_t length) {
  const std::u32string pattern = U"#1;2;3j4n5e6g7s8q9~0@ab";
  std::u32string text;
  while (text.size() < length) text += pattern;
  text.resize(length);
  return text;
}

TEST(InputDecoder, AStringOfAnyLengthIsDroppedUpToItsEnd) {
  const std::u32string ST = U"\x1b\\";
  struct Case {
    const char* name;
    std::u32string opening;
    std::u32string closing;
  } cases[] = {
      {"DCS to ST", U"\x1bP", ST},
      {"OSC to ST", U"\x1b]", ST},
      {"OSC to BEL", U"\x1b]", U"\x07"},
      {"APC to ST", U"\x1b_", ST},
      {"SOS to ST", U"\x1bX", ST},
      {"PM to ST", U"\x1b^", ST},
      {"8-bit DCS to 8-bit ST", U"\x90", U"\x9c"},
      {"8-bit OSC to BEL", U"\x9d", U"\x07"},
      {"8-bit APC, SOS and PM to ST", U"\x9f" U"1\x9c\x98" U"2\x9c\x9e", ST},
      {"cancelled by CAN", U"\x1bP", U"\x18"},
      {"cancelled by SUB", U"\x1b_", U"\x1a"},
      {"cut short by a sequence", U"\x1b]", U"\x1b[A"},
  };
  for (const std::size_t length : {std::size_t{10}, std::size_t{5000}, std::size_t{100000}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(length) + " characters");
      Feeder f;
      EXPECT_EQ(f.type(c.opening + replyText(length) + c.closing + U"4"), "4");
      EXPECT_TRUE(f.decoder.idle());
    }
  }
}

TEST(InputDecoder, BelEndsOnlyAnOsc) {
  // In the other strings it is part of the string, as in a sixel picture's data.
  Feeder f;
  EXPECT_EQ(f.type(U"\x1bP1\x07" U"23\x1b\\4"), "4");
  EXPECT_EQ(f.type(U"\x1bX1\x07" U"23\x9c" U"5"), "5");
}

TEST(InputDecoder, AStringWhoseRestDoesNotComeIsLeftBehind) {
  Feeder f;
  // The rest of a long reply after a short hold-up still belongs to it.
  EXPECT_EQ(f.type(U"\x1bP" + replyText(6000)), "");
  f.wait(300ms);
  EXPECT_EQ(f.type(replyText(6000) + U"\x1b\\3"), "3");
  // Cut off for good: the next key after a pause counts, as after a lone Escape.
  EXPECT_EQ(f.type(U"\x1b]" + replyText(6000)), "");
  f.wait(InputDecoder::SEQUENCE_PATIENCE + 1ms);
  EXPECT_EQ(f.type(U"5"), "5");
  EXPECT_TRUE(f.decoder.idle());
}

TEST(InputDecoder, DecodedKeysAreSpecialAndEndAHalfSequence) {
  Feeder f;
  EXPECT_EQ(f.type(U"\x1b[1"), "");
  const auto key = f.decoder.decodedKey(f.now);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->key, InputSink::KEY_SPECIAL);
  EXPECT_EQ(f.type(U"2"), "2");
  // Inside a paste, even decoded keys are part of the paste.
  EXPECT_EQ(f.type(U"\x1b[200~"), "");
  EXPECT_FALSE(f.decoder.decodedKey(f.now));
}

TEST(InputDecoder, MouseReportsOnlyWhileTheMouseIsOn) {
  Feeder f;
  const MouseEventKind press{true, false, false};
  EXPECT_FALSE(f.decoder.mouse(press, 10, 10, {}, f.now));
  f.decoder.setMouse(true, false);
  const auto report = f.decoder.mouse(press, 10, 20, ScreenOffset{2, 10}, f.now);
  ASSERT_TRUE(report);
  EXPECT_EQ(report->kind, InputEvent::Kind::Pointer);
  EXPECT_EQ(report->pointer.position, (CellPos{9, 11}));
  EXPECT_TRUE(report->pointer.pressed);
  f.decoder.setMouse(false, false);
  EXPECT_FALSE(f.decoder.mouse(press, 10, 20, {}, f.now));
}

TEST(InputDecoder, APressAfterALostReleaseIsAPressWhereverItComes) {
  // A press at one cell with the button still down from another is a drag while every
  // movement is reported, unless the button's state was lost on the way.
  struct Case {
    const char* name;
    void (*between)(InputDecoder&);
    bool secondIsAPress;
  } cases[] = {
      {"a drag", [](InputDecoder&) {}, false},
      {"a release curses could not read", [](InputDecoder& d) { d.mouseUnreadable(); }, true},
      {"a switch of what is reported", [](InputDecoder& d) {
         d.setMouse(true, false);
         d.setMouse(true, true);
       }, true},
  };
  const MouseEventKind press{true, false, false};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputDecoder decoder;
    decoder.setMouse(true, true);
    ASSERT_TRUE(decoder.mouse(press, 19, 10, {}, TimePoint{})->pointer.pressed);
    c.between(decoder);
    const auto second = decoder.mouse(press, 19, 52, {}, TimePoint{});
    ASSERT_TRUE(second);
    EXPECT_EQ(second->pointer.pressed, c.secondIsAPress);
    EXPECT_EQ(second->pointer.position, (CellPos{20, 53}));
  }
}

TEST(InputDecoder, TheRestOfAMouseReportThatCursesLeftIsDropped) {
  // With the mouse off curses knows the start of a report from the terminal's description
  // and hands back the rest raw.
  struct Case {
    MouseEncoding encoding;
    std::u32string rest;
  } cases[] = {{MouseEncoding::Sgr, U"0;11;10M"}, {MouseEncoding::X10, U" 14"}};
  for (const Case& c : cases) {
    Feeder f;
    f.decoder.mouseIntroducer(c.encoding, f.now);
    EXPECT_EQ(f.type(c.rest + U"3"), "3");
  }
}

}  // namespace
}  // namespace gooibak
