// Build tool: codes a plain firmware image for embedding, as the "-c" mode does, but with the
// output named by the caller so the build controls where it goes.
// Usage: zelvo-firmware-coder INPUT OUTPUT
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "firmware/image_coding.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zelvo-firmware-coder INPUT OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "zelvo-firmware-coder: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<uint8_t> plain((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (plain.size() % 2 != 0) {
        // The coding drops an odd last byte; a zero after it keeps the image whole and ends a
        // text image the way its reader expects.
        plain.push_back(0);
    }
    const std::vector<uint8_t> coded = zelvo::EncodeFirmwareWords(plain);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(coded.data()),
              static_cast<std::streamsize>(coded.size()));
    if (!out) {
        std::fprintf(stderr, "zelvo-firmware-coder: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
