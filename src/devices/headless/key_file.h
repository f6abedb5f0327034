// Key files for the headless device: read with a size limit, then turned into keys.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"

namespace quillden {

// The largest key file read, far more than any session types; a larger one (or an endless one
// such as /dev/zero) is refused after reading one byte more than this.
inline constexpr std::size_t kKeyFileLimit = std::size_t{1} << 20;  // 1 MiB

// The whole of the key file at `path`, or of standard input where `path` is "-". nullopt with
// `reason` set when it can not be opened or read, is a directory, or holds more than
// kKeyFileLimit bytes.
std::optional<std::string> ReadKeyFile(const std::filesystem::path& path, std::string& reason);

// A key stream: every character typed as it stands (UTF-8 mapped to CP437), a newline (LF or
// CR LF) is ENTER, `{Name}` a special key, `{{` a literal `{`. nullopt with `error` set, as
// "LINE:COLUMN: what is wrong" (columns count characters from 1), for a character with no PC code,
// a byte that is not UTF-8, a lone CR, an unknown key name or a `{` that is not closed.
std::optional<std::vector<Key>> ParseKeyStream(std::string_view text, std::string& error);

}  // namespace quillden
