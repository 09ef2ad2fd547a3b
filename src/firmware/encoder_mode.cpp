/*
 * Reads a plain image file, codes it and writes the result beside it, reporting each failure as a
 * result and a message.
 */
#include "firmware/encoder_mode.h"

#include "firmware/image_coding.h"
#include "platform/file_names.h"
#include "platform/input_file.h"
#include "platform/replacing_write.h"

namespace zelvo {

EncodeOutcome EncodeFirmwareImage(const std::string& arguments) {
    const size_t blank = arguments.find(' ');
    // Only the first blank separates: "-c my file.bin" names "my file.bin" and writes "my
    // file.bin.vx". A second blank right after it is refused below.
    const std::string fileName = blank == std::string::npos ? "" : arguments.substr(blank + 1);
    if (fileName.empty() || fileName.front() == ' ') {
        return {EncodeResult::NoFileName, "-c needs the name of a plain image file: -c FILE"};
    }
    const FileReadResult plain = ReadInputFile(PathFromUtf8(fileName), kFirmwareFileMaxBytes);
    if (!plain) {
        return {EncodeResult::Failed, plain.message};
    }
    std::string error;
    if (!WriteFileReplacing(PathFromUtf8(fileName + ".vx"), EncodeFirmwareWords(plain.bytes),
                            &error)) {
        return {EncodeResult::Failed, error};
    }
    return {EncodeResult::Written, ""};
}

}  // namespace zelvo
