#pragma once

#include <string>
#include <string_view>

namespace conquest {

// The text of an errno value, as the program says it in its messages. The node runner's C library
// words some failures otherwise than the native one ("Filename too long"); there they are given
// the native wording, so that both editions say the same.
std::string errorText(int error);

// `text` as it is safe to show on a terminal in one line: each control character (a line break,
// an escape that would start a terminal sequence, a C1 control in UTF-8) is written as a C-style
// escape ("\n", "\x1b", "\xc2\x9b"), so that a file name holding one can neither break a message
// in two nor reach the terminal as a command. Every other byte is kept.
std::string printableText(std::string_view text);

// Prints "conquest: MESSAGE" and a line break on standard error, the message made printable.
void sayError(std::string_view message);

}  // namespace conquest
