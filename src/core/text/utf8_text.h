// Text that came in from outside made safe to write where UTF-8 is promised.
#pragma once

#include <string>
#include <string_view>

namespace quillden {

// `text` with every byte that is no part of a well-formed UTF-8 character (a stray continuation
// byte, a sequence broken off, an overlong form, a surrogate, anything above U+10FFFF, the bytes
// C0, C1 and F5 to FF) written as the four characters \xHH (upper-case hexadecimal), so that
// the result is always UTF-8 and still shows which bytes were read. Well-formed text is returned
// as it stands.
std::string WellFormedUtf8(std::string_view text);

// `text` as a message may show it: each control character (C0, DEL and C1), which a terminal
// would act on rather than show, written as its bytes \xHH; everything else as it stands.
std::string VisibleText(std::string_view text);
// VisibleText(text) between single quotes, as a message quotes what it was given.
std::string QuotedText(std::string_view text);

}  // namespace quillden
