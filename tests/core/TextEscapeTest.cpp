// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/core/TextEscape.h"

namespace {

TEST(TextEscape, OutsideTextStaysOnOneLineAndPrintable) {
    // The fields are std::string because one row holds a NUL, and its length of 7 is given so the
    // text doesn't end there. A backslash is doubled, so escaped output can't be confused with a
    // backslash in the input. In a broken sequence only the bad bytes are escaped: the bracket
    // after \xc3 stays.
    struct {
        std::string in, out;
    } cases[] = {
        {"{\"gdprApplies\":true}", "{\"gdprApplies\":true}"},
        {"line\nKS Error: forged", "line\\nKS Error: forged"},
        {"a\r\tb\\c", "a\\r\\tb\\\\c"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"\x1b[31mred\x7f", "\\x1B[31mred\\x7F"},
        {"caf\xc3\xa9 \xe2\x9c\x93", "caf\xc3\xa9 \xe2\x9c\x93"},  // valid UTF-8 stays
        {"\xc2\x85next", "\\xC2\\x85next"},                        // C1 control (NEL)
        {"a\xe2\x80\xa8"
         "b",
         "a\\xE2\\x80\\xA8b"},                 // line separator
        {"bad \xff\xc3(", "bad \\xFF\\xC3("},  // not UTF-8
        {"\xc0\xaf", "\\xC0\\xAF"},            // overlong
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},   // surrogate
        {"cut \xe2\x9c", "cut \\xE2\\x9C"},    // truncated at the end
    };
    for (const auto& c : cases) {
        // Traces the expected text, which is printable, rather than the raw input.
        SCOPED_TRACE(c.out);
        EXPECT_EQ(engine::EscapeControlCharacters(c.in), c.out);
    }
}

}  // namespace
