// The input parser: the terminal's bytes, piece by piece, become whole keys or nothing.
#include "platform/terminal/input_parser.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace gooibak {
namespace {

using namespace std::chrono_literals;

// Feeds bytes as a terminal sends them and returns the keys that came out ('?' for a key
// without a character). Keys are typed a byte a piece; replies and reports come whole.
struct Feeder {
  explicit Feeder(InputParser::KeyLookup lookup = {}) : parser(std::move(lookup)) {}

  InputParser parser;
  TimePoint now{};
  std::vector<PointerReport> pointers;

  std::string piece(std::string_view bytes, Milliseconds after = 1ms) {
    now += after;
    std::vector<InputEvent> events;
    parser.feed(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), now, events);
    std::string keys;
    for (const InputEvent& event : events) {
      if (event.kind == InputEvent::Kind::Pointer) {
        pointers.push_back(event.pointer);
      } else {
        keys += event.key == InputSink::KEY_SPECIAL ? '?' : static_cast<char>(event.key);
      }
    }
    return keys;
  }
  // Each byte a piece of its own, `gap` after the one before.
  std::string type(std::string_view bytes, Milliseconds gap = 1ms) {
    std::string keys;
    for (std::size_t i = 0; i < bytes.size(); ++i) keys += piece(bytes.substr(i, 1), gap);
    return keys;
  }
  void wait(Milliseconds ms) { now += ms; }
};

TEST(InputParser, SequencesAreDroppedWholeAndKeysAroundThemKept) {
  struct Case {
    const char* name;
    std::string input;
    std::string keys;
  } cases[] = {
      {"plain keys", "j4\r", "j4\r"},
      {"F1 of PuTTY", "1\x1b[11~2", "12"},
      {"CSI-u", "\x1b[57;5u3", "3"},
      {"intermediate bytes", "\x1b[1 q5", "5"},
      {"SS3", "\x1bOP\x1bO1;5Q7", "7"},
      {"OSC ended by BEL", "\x1b]0;title 123\x07" "8", "8"},
      {"OSC ended by ST", "\x1b]11;rgb:1/2/3\x1b\\4", "4"},
      {"DCS", "\x1bP1$r0m\x1b\\6", "6"},
      {"APC, PM and SOS", "\x1b_12\x1b\\\x1b^34\x1b\\\x1bX56\x1b\\7", "7"},
      {"Alt with a key", "\x1b" "3\x1bj5", "5"},
      {"ESC ESC then a sequence", "\x1b\x1b[2~1", "1"},
      {"a sequence cut by another", "\x1b[12\x1b[13~2", "2"},
      {"cancelled by CAN", "\x1b[12\x18" "3", "3"},
      {"control inside a sequence", "\x1b[1\r2~4", "4"},
      {"8-bit CSI and SS3 in UTF-8", "\xc2\x9b" "12~\xc2\x8f" "P5", "5"},
      {"8-bit CSI sent raw", "\x9b" "12~6", "6"},
      {"8-bit OSC to 8-bit ST", "\xc2\x9d" "0;12\xc2\x9c" "6", "6"},
      {"other 8-bit controls", "\xc2\x85" "1", "1"},
      {"SGR mouse report, mouse off", "\x1b[<0;11;10M\x1b[<0;11;10m2", "2"},
      {"X10 mouse report with digits in it, mouse off", "\x1b[M 14\x1b[M#142", "2"},
      {"bracketed paste", "\x1b[200~3\x1b[11~4\x1b[201~5", "5"},
      {"paste end alone", "\x1b[201~6", "6"},
      {"a key without ASCII", "\xc3\xa9" "1", "?1"},
      {"a character cut off by another", "\xc3" "1", "?1"},
      {"a stray byte", "\xff" "2", "?2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool whole : {false, true}) {
      Feeder f;
      EXPECT_EQ(whole ? f.piece(c.input) : f.type(c.input), c.keys) << (whole ? "in one piece" : "a byte a piece");
      EXPECT_TRUE(f.parser.idle());
    }
  }
}

TEST(InputParser, ABytePerCharacterWhereTheTerminalSendsNoUtf8) {
  Feeder f;
  f.parser.setUtf8(false);
  // Latin-1: é is one character, and 0x9B an 8-bit CSI.
  EXPECT_EQ(f.type("\xe9" "1\x9b" "12~3"), "?13");
  EXPECT_TRUE(f.parser.idle());
}

TEST(InputParser, SequencesTheDescriptionNamesAreKeysWithoutACharacter) {
  // The lookup sees the 7-bit form from ESC on, whichever form came.
  std::vector<std::string> asked;
  const std::set<std::string> named{"\x1b[15~", "\x1bOP", "\x1b[1;5A"};
  Feeder f([&](std::string_view s) {
    asked.emplace_back(s);
    return named.count(std::string(s)) != 0;
  });
  EXPECT_EQ(f.piece("\x1b[15~"), "?");
  EXPECT_EQ(f.piece("\xc2\x9b" "15~"), "?");
  EXPECT_EQ(f.piece("\x1bOP\x1b[1;5A"), "??");
  EXPECT_EQ(f.piece("\x1b[16~\x1b[?62;22c"), "");
  // Nothing in a paste is a key, and Alt with a key is no sequence to look up.
  EXPECT_EQ(f.piece("\x1b[200~\x1b[15~\x1b[201~\x1bj"), "");
  EXPECT_EQ(asked, (std::vector<std::string>{"\x1b[15~", "\x1b[15~", "\x1bOP", "\x1b[1;5A", "\x1b[16~",
                                             "\x1b[?62;22c"}));
}

TEST(InputParser, KeysOutsideTheSequencesGrammarAreWholeKeys) {
  // The Linux console's F5 is ESC [ [ E: its letter is no key of its own, least of all
  // the end of the game. rxvt's Shift-Insert ends in an intermediate byte.
  const std::set<std::string> named{"\x1b[[E", "\x1b[2$"};
  Feeder withKeys([&](std::string_view s) { return named.count(std::string(s)) != 0; });
  EXPECT_EQ(withKeys.type("\x1b[[E5"), "?5");
  EXPECT_EQ(withKeys.type("\x1b[2$5"), "?5");
  EXPECT_EQ(withKeys.piece("\x1b[[\x1b[[A7"), "7");
  EXPECT_TRUE(withKeys.parser.idle());
  Feeder without;
  EXPECT_EQ(without.type("\x1b[[E5\x1b[[\r6"), "56");
  EXPECT_TRUE(without.parser.idle());
}

TEST(InputParser, TheRestOfASequenceMayComeUpToASecondLater) {
  Feeder f;
  EXPECT_EQ(f.piece("\x1b[1;5"), "");
  EXPECT_EQ(f.piece("A", 900ms), "");
  EXPECT_TRUE(f.parser.idle());
  // Longer than that, what was cut off is given up and the next key counts.
  EXPECT_EQ(f.piece("\x1b[1;"), "");
  EXPECT_EQ(f.piece("3", InputParser::SEQUENCE_PATIENCE + 1ms), "3");
  // A lone Escape key eats nothing typed after a pause.
  EXPECT_EQ(f.piece("\x1b"), "");
  EXPECT_EQ(f.piece("4", 500ms), "4");
}

TEST(InputParser, WhatALoneEscBeginsIsASequenceHoweverLateItComes) {
  // ESC, a pause, the rest: as a slow or splitting link delivers keys and replies. None
  // of it is a key, and the key typed after it counts.
  struct Case {
    const char* name;
    std::string rest;
  } cases[] = {
      {"Ctrl-Up", "[1;5A"},
      {"F5", "[15~"},
      {"F12", "[24~"},
      {"F1 as SS3", "OP"},
      {"a motion report", "[<35;20;10M"},
      {"device attributes", "[?62;22c"},
      {"XTVERSION", "P>|XTerm(379)\x1b\\"},
      {"an OSC colour answer", "]11;rgb:0000/0000/0000\x07"},
      {"an APC answer", "_Gi=1;OK\x1b\\"},
  };
  for (const Milliseconds pause : {500ms, 1000ms, 2000ms, 60000ms}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " after " + std::to_string(pause.count()) + " ms");
      Feeder f;
      EXPECT_EQ(f.piece("\x1b"), "");
      EXPECT_EQ(f.piece(c.rest, pause), "");
      EXPECT_TRUE(f.parser.idle());
      EXPECT_EQ(f.type("3"), "3");
    }
  }
}

TEST(InputParser, ASequenceSentAByteEveryHalfSecondPlaysNothing) {
  for (const std::string_view sequence : {"\x1b[1;5A", "\x1b[?62;22c", "\x1bP>|XTerm(379)\x1b\\", "\x1b[<0;12;10M"}) {
    Feeder f;
    f.parser.setMouse(true, false);
    EXPECT_EQ(f.type(sequence, 450ms), "");
    EXPECT_TRUE(f.parser.idle());
    EXPECT_EQ(f.type("4", 450ms), "4");
  }
}

TEST(InputParser, AKeyAfterAReportThatNeverEndsCountsAfterTheSequencesPatience) {
  for (const std::string_view half : {"\x1b[?62;2", "\x1bP>|XTe", "\x1b]11;rgb:00", "\x1bO", "\x1b[<0;1", "\x1b[M!"}) {
    Feeder f;
    f.parser.setMouse(true, false);
    EXPECT_EQ(f.piece(half), "");
    EXPECT_EQ(f.piece("5", InputParser::SEQUENCE_PATIENCE + 1ms), "5");
    EXPECT_TRUE(f.pointers.empty());
  }
  // After a lone ESC, a key that begins no sequence is a key of its own once Alt's moment
  // has passed, and Alt with it before.
  Feeder f;
  EXPECT_EQ(f.piece("\x1b"), "");
  EXPECT_EQ(f.piece("j", InputParser::ALT_PATIENCE - 1ms), "");
  EXPECT_EQ(f.piece("\x1b"), "");
  EXPECT_EQ(f.piece("j", 2000ms), "j");
}

TEST(InputParser, TheRestOfASequenceGivenUpIsDroppedWhenItComesInOnePiece) {
  // Cut by more than the patience; then a key typed, which counts, and the rest, which
  // does not. Digits in the rest would be columns if read as keys.
  struct Case {
    const char* name;
    std::string head;
    std::string rest;
  } cases[] = {
      {"a cursor position report", "\x1b[24;8", "0R"},
      {"device attributes", "\x1b[?62;2", "2;4c"},
      {"an SS3 key", "\x1bO1;", "5Q"},
      {"an OSC colour answer to BEL", "\x1b]11;rgb:00", "00/0000/0000\x07"},
      {"an OSC colour answer to ST", "\x1b]11;rgb:00", "00/1111/2222\x1b\\"},
      {"a DCS answer", "\x1bP>|XTerm(3", "79)\x1b\\"},
      {"an SGR mouse report", "\x1b[<0;1", ";10M"},
      {"an X10 mouse report", "\x1b[M ", "54"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Feeder f;
    f.parser.setMouse(true, false);
    EXPECT_EQ(f.piece(c.head), "");
    EXPECT_EQ(f.piece("5", 2000ms), "5");
    EXPECT_EQ(f.piece(c.rest, 1000ms), "");
    EXPECT_EQ(f.piece("6"), "6");
    EXPECT_TRUE(f.pointers.empty());
    EXPECT_TRUE(f.parser.idle());
    // What comes after the rest in the same piece is read as ever.
    Feeder g;
    EXPECT_EQ(g.piece(c.head), "");
    EXPECT_EQ(g.piece(c.rest + "7\x1b[15~" "8", 1500ms), "78");
  }
}

TEST(InputParser, AfterASequenceGivenUpOnlyWhatReadsAsItsRestIsDropped) {
  struct Case {
    const char* name;
    std::string head;
    std::string later;  // one piece, after the patience
    std::string keys;
  } cases[] = {
      {"typing of more than one byte", "\x1b[24;8", "j4", "j4"},
      {"a new sequence", "\x1b[24;8", "\x1b[15~" "3", "3"},
      {"a string's rest cannot begin a sequence", "\x1b]11;rgb:00", "\x1b[A" "4", "4"},
      {"a single byte is typed", "\x1b[?62;2", "c", "c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Feeder f;
    EXPECT_EQ(f.piece(c.head), "");
    EXPECT_EQ(f.piece(c.later, 1500ms), c.keys);
    EXPECT_TRUE(f.parser.idle());
    // Once something other than its rest came, the rest is no longer looked for.
    if (c.later.size() > 1) {
      EXPECT_EQ(f.piece("12"), "12");
    }
  }
}

TEST(InputParser, APasteWithoutItsEndIsLeftBehindAfterAPause) {
  Feeder f;
  EXPECT_EQ(f.piece("\x1b[200~1234"), "");
  EXPECT_EQ(f.type("5678", 200ms), "");
  EXPECT_EQ(f.piece("5", InputParser::PASTE_PATIENCE + 1ms), "5");
}

// Text as terminal replies carry it (sixel data, base64, colour specs): digits and the
// letters that are keys during a turn, and no terminator of any kind.
std::string replyText(std::size_t length) {
  const std::string pattern = "#1;2;3j4n5e6g7s8q9~0@ab";
  std::string text;
  while (text.size() < length) text += pattern;
  text.resize(length);
  return text;
}

TEST(InputParser, AStringOfAnyLengthIsDroppedUpToItsEnd) {
  const std::string ST = "\x1b\\";
  struct Case {
    const char* name;
    std::string opening;
    std::string closing;
  } cases[] = {
      {"DCS to ST", "\x1bP", ST},
      {"OSC to ST", "\x1b]", ST},
      {"OSC to BEL", "\x1b]", "\x07"},
      {"APC to ST", "\x1b_", ST},
      {"SOS to ST", "\x1bX", ST},
      {"PM to ST", "\x1b^", ST},
      {"8-bit DCS to 8-bit ST", "\xc2\x90", "\xc2\x9c"},
      {"8-bit OSC to BEL", "\xc2\x9d", "\x07"},
      {"8-bit APC, SOS and PM to ST", "\xc2\x9f" "1\xc2\x9c\xc2\x98" "2\xc2\x9c\xc2\x9e", ST},
      {"cancelled by CAN", "\x1bP", "\x18"},
      {"cancelled by SUB", "\x1b_", "\x1a"},
      {"cut short by a sequence", "\x1b]", "\x1b[A"},
  };
  for (const std::size_t length : {std::size_t{10}, std::size_t{5000}, std::size_t{100000}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(length) + " bytes");
      Feeder f;
      EXPECT_EQ(f.piece(c.opening + replyText(length) + c.closing + "4"), "4");
      EXPECT_TRUE(f.parser.idle());
    }
  }
}

TEST(InputParser, BelEndsOnlyAnOsc) {
  // In the other strings it is part of the string, as in a sixel picture's data.
  Feeder f;
  EXPECT_EQ(f.piece("\x1bP1\x07" "23\x1b\\4"), "4");
  EXPECT_EQ(f.piece("\x1bX1\x07" "23\xc2\x9c" "5"), "5");
}

TEST(InputParser, AStringWhoseRestDoesNotComeIsLeftBehind) {
  Feeder f;
  // The rest of a long reply after a short hold-up still belongs to it.
  EXPECT_EQ(f.piece("\x1bP" + replyText(6000)), "");
  EXPECT_EQ(f.piece(replyText(6000) + "\x1b\\3", 300ms), "3");
  // Cut off for good: the next key after a pause counts, as after a lone Escape.
  EXPECT_EQ(f.piece("\x1b]" + replyText(6000)), "");
  EXPECT_EQ(f.piece("5", InputParser::SEQUENCE_PATIENCE + 1ms), "5");
  EXPECT_TRUE(f.parser.idle());
}

TEST(InputParser, MouseReportsBecomePointerReportsOnlyWhileTheMouseIsOn) {
  struct Case {
    const char* name;
    std::string report;
    bool motion;
    std::vector<PointerReport> reports;  // at screen cells, with the offset below
  } cases[] = {
      {"SGR press and release", "\x1b[<0;21;11M\x1b[<0;21;11m", false,
       {{{10, 11}, true, false}, {{10, 11}, false, true}}},
      {"SGR with shift held", "\x1b[<4;21;11M", false, {{{10, 11}, true, false}}},
      {"SGR drag", "\x1b[<0;21;11M\x1b[<32;30;11M", true, {{{10, 11}, true, false}, {{10, 20}, false, false}}},
      {"SGR motion without a button", "\x1b[<35;30;12M", true, {{{11, 20}, false, false}}},
      {"SGR right button and wheel", "\x1b[<2;21;11M\x1b[<2;21;11m\x1b[<64;21;11M", false, {}},
      {"SGR malformed", "\x1b[<0;21M\x1b[<0;21;11;4M\x1b[<;21;11M", false, {}},
      {"X10 press and release", "\x1b[M 5+\x1b[M#5+", false, {{{10, 11}, true, false}, {{10, 11}, false, true}}},
      {"X10 release of another button", "\x1b[M#5+", false, {}},
      {"X10 bytes beyond ASCII", "\x1b[M \xa0\x30", false, {{{15, 80}, true, false}}},
      {"clamped to the screen", "\x1b[<0;1;1M", false, {{{1, 1}, true, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool on : {false, true}) {
      Feeder f;
      f.parser.setMouse(on, c.motion);
      f.parser.setScreenOffset(ScreenOffset{1, 10});
      EXPECT_EQ(f.piece(c.report), "");
      EXPECT_TRUE(f.parser.idle());
      if (!on) {
        EXPECT_TRUE(f.pointers.empty());
        continue;
      }
      ASSERT_EQ(f.pointers.size(), c.reports.size());
      for (std::size_t i = 0; i < c.reports.size(); ++i) {
        EXPECT_EQ(f.pointers[i].position, c.reports[i].position) << i;
        EXPECT_EQ(f.pointers[i].pressed, c.reports[i].pressed) << i;
        EXPECT_EQ(f.pointers[i].released, c.reports[i].released) << i;
      }
    }
  }
  // Nothing of a paste moves the pointer.
  Feeder f;
  f.parser.setMouse(true, false);
  EXPECT_EQ(f.piece("\x1b[200~\x1b[<0;21;11M\x1b[201~"), "");
  EXPECT_TRUE(f.pointers.empty());
}

TEST(InputParser, APressAfterALostReleaseIsAPressWhereverItComes) {
  // A press at one cell with the button still down from another is a drag while every
  // movement is reported, unless the button's state was lost on the way.
  struct Case {
    const char* name;
    void (*between)(InputParser&);
    bool secondIsAPress;
  } cases[] = {
      {"a drag", [](InputParser&) {}, false},
      {"a release that was lost", [](InputParser& p) { p.mouseUnreadable(); }, true},
      {"a switch of what is reported", [](InputParser& p) {
         p.setMouse(true, false);
         p.setMouse(true, true);
       }, true},
  };
  const MouseEventKind press{true, false, false};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputParser parser;
    parser.setMouse(true, true);
    ASSERT_TRUE(parser.decodedMouse(press, 19, 10)->pointer.pressed);
    c.between(parser);
    const auto second = parser.decodedMouse(press, 19, 52);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->pointer.pressed, c.secondIsAPress);
    EXPECT_EQ(second->pointer.position, (CellPos{20, 53}));
  }
  InputParser off;
  EXPECT_FALSE(off.decodedMouse(press, 19, 10));
}

}  // namespace
}  // namespace gooibak
