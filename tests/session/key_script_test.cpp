/*
 * Checks the key script format in both directions. Two tables drive the parser: one pairs bytes
 * with the keys they must give, the other pairs malformed bytes with the position and wording of
 * the error. The last tests turn keys back into text with formatKey and parse that text again, so
 * a change to the format has to keep the parser and the formatter in step.
 */
#include "session/key_script.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace conquest {
namespace {

Key ch(char c) {
  return Key::character(c);
}
Key scan(std::uint8_t s) {
  return Key::scanCode(s);
}
const Key enter = Key::character(13);

struct ScriptCase {
  std::string bytes;
  std::vector<Key> keys;
};

// Each table row runs as a test of its own, so one bad row does not hide the others.
class KeyScriptParses : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(KeyScriptParses, ToTheseKeys) {
  EXPECT_EQ(parseKeyScript(GetParam().bytes), GetParam().keys);
}

// A CR takes a directly following LF with it: CR CR LF gives two Enters, and so does LF CR, where
// nothing joins. Byte 0x7f reads as backspace, code 8. A doubled brace is one literal brace and is
// consumed first, so {{up} gives four characters and no arrow key.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyScriptParses,
    ::testing::Values(
        ScriptCase{"", {}}, ScriptCase{"aZ0 ~", {ch('a'), ch('Z'), ch('0'), ch(' '), ch('~')}},
        ScriptCase{"\n", {enter}}, ScriptCase{"\r", {enter}}, ScriptCase{"\r\n", {enter}},
        ScriptCase{"\n\r", {enter, enter}}, ScriptCase{"\r\r\n", {enter, enter}},
        ScriptCase{"5\r\n\r\n", {ch('5'), enter, enter}}, ScriptCase{"\b", {ch(8)}},
        ScriptCase{"\x7f", {ch(8)}}, ScriptCase{"\x1b", {ch(27)}}, ScriptCase{"{up}", {scan(72)}},
        ScriptCase{"{down}", {scan(80)}}, ScriptCase{"{left}", {scan(75)}},
        ScriptCase{"{right}", {scan(77)}}, ScriptCase{"{home}", {scan(71)}},
        ScriptCase{"{end}", {scan(79)}}, ScriptCase{"{pgup}", {scan(73)}},
        ScriptCase{"{pgdn}", {scan(81)}}, ScriptCase{"{ins}", {scan(82)}},
        ScriptCase{"{del}", {scan(83)}}, ScriptCase{"{f1}", {scan(59)}},
        ScriptCase{"{f2}", {scan(60)}}, ScriptCase{"{f3}", {scan(61)}},
        ScriptCase{"{f4}", {scan(62)}}, ScriptCase{"{f5}", {scan(63)}},
        ScriptCase{"{f6}", {scan(64)}}, ScriptCase{"{f7}", {scan(65)}},
        ScriptCase{"{f8}", {scan(66)}}, ScriptCase{"{f9}", {scan(67)}},
        ScriptCase{"{f10}", {scan(68)}}, ScriptCase{"{{", {ch('{')}},
        ScriptCase{"{{up}", {ch('{'), ch('u'), ch('p'), ch('}')}},
        ScriptCase{"{{{{", {ch('{'), ch('{')}}, ScriptCase{"}", {ch('}')}},
        ScriptCase{"A{up}{f10}\n", {ch('A'), scan(72), scan(68), enter}}));

struct BadScript {
  std::string bytes;
  std::size_t position;
  std::string mentions;
};

class KeyScriptRejects : public ::testing::TestWithParam<BadScript> {};

TEST_P(KeyScriptRejects, NamingTheBytePosition) {
  const BadScript& bad = GetParam();
  try {
    parseKeyScript(bad.bytes);
    FAIL() << "accepted";
  } catch (const KeyScriptError& error) {
    // Positions count bytes from 1; for a bad name it is the opening brace, as in x{foo}, position
    // 2.
    EXPECT_EQ(error.position(), bad.position);
    const std::string message = error.what();
    EXPECT_NE(message.find("byte " + std::to_string(bad.position)), std::string::npos) << message;
    EXPECT_NE(message.find(bad.mentions), std::string::npos) << message;
    // The message must stay on one line even when the script itself contains line ends.
    EXPECT_EQ(message.find('\n'), std::string::npos);
  }
}

// Names are case-sensitive and function keys end at f10. A brace that opens no well-formed name
// gets a message mentioning the doubled brace. The NUL row passes its length, 3, because a plain
// literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyScriptRejects,
    ::testing::Values(BadScript{"\t", 1, "0x09"}, BadScript{"ab\x80", 3, "0x80"},
                      BadScript{std::string("0\n\0", 3), 3, "0x00"},
                      BadScript{"\r\n\x01", 3, "0x01"},  // CR LF is one key but two bytes
                      BadScript{"x{foo}", 2, "{foo}"}, BadScript{"{UP}", 1, "{UP}"},
                      BadScript{"{f11}", 1, "{f11}"}, BadScript{"{up", 1, "{{"},
                      BadScript{"{}", 1, "{{"}, BadScript{"{ up}", 1, "{{"},
                      BadScript{"ok{", 3, "{{"}));

TEST(FormatKey, EveryKeyAScriptCanHoldComesBack) {
  std::vector<Key> all;
  for (int c = 32; c <= 126; ++c) all.push_back(ch(static_cast<char>(c)));
  all.push_back(enter);
  all.push_back(ch(8));
  all.push_back(ch(27));
  for (std::uint8_t s : {72, 80, 75, 77, 71, 79, 73, 81, 82, 83}) all.push_back(scan(s));
  for (int s = 59; s <= 68; ++s) all.push_back(scan(static_cast<std::uint8_t>(s)));

  std::string script;
  for (const Key key : all) {
    const std::string text = formatKey(key);
    // Comparing with a one-element vector also catches a text that parses to several keys.
    EXPECT_EQ(parseKeyScript(text), std::vector<Key>{key}) << int(key.code) << "/" << int(key.scan);
    script += text;
  }
  // Written one after another, the texts read back as the same sequence.
  EXPECT_EQ(parseKeyScript(script), all);
  EXPECT_EQ(formatKey(ch('{')), "{{");
  EXPECT_EQ(formatKey(enter), "\n");
}

// An empty text is how formatKey reports a key that the script format cannot express.
TEST(FormatKey, KeysNoScriptCanHoldGiveNoText) {
  EXPECT_EQ(formatKey(ch(9)), "");
  EXPECT_EQ(formatKey(Key{200, 0}), "");
  EXPECT_EQ(formatKey(scan(30)), "");
}

}  // namespace
}  // namespace conquest
