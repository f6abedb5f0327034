// What a typed line yields once ENTER ends it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillden {

// Leading blanks and tabs are dropped. A line opening with a double quote yields what lies up to
// the next quote (or the end); any other loses its trailing blanks. nullopt ("Redo from start")
// for a comma outside quotes or text after a closing quote.
std::optional<std::string> AcceptTypedLine(std::string_view typed);

}  // namespace quillden
