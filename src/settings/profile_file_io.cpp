/*
 * Reads at most 608 bytes of a profile file, from its start.
 */
#include "settings/profile_file_io.h"

#include "settings/profile_file_format.h"

namespace zelvo {

FileReadResult ReadProfileFileBytes(const std::filesystem::path& path) {
    return ReadInputFile(path, kProfileFileMaxBytes, LongFile::TakeStart);
}

}  // namespace zelvo
