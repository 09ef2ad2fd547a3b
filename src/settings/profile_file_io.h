#pragma once

#include <filesystem>

#include "platform/input_file.h"

namespace zelvo {

// A profile file as the program takes it in: its start up to the largest file the format holds
// (nothing past the seven records is ever looked at), or why it cannot be read. An empty file is
// reported as such; the callers decide whether that is "not a profile file".
FileReadResult ReadProfileFileBytes(const std::filesystem::path& path);

}  // namespace zelvo
