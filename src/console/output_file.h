// Writing a whole output file, and saying why it could not be written.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quillden {

// Creates or replaces `path` with `bytes`. Empty when every byte reached the file and it closed
// cleanly, else the system's reason (a full disk shows at the write or at the close).
std::string WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace quillden
