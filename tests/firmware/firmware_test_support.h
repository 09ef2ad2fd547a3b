/*
 * Keeps one region of board memory in a vector and hands out a read function over it, so that
 * version reads can be tested without a board, with the addresses asked for kept in order.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "devicelink/board_identity.h"
#include "firmware/board_version.h"
#include "platform/byte_order.h"
#include "support/board_with_serial.h"

namespace zelvo::test {

// Board memory for the version reads: one region, erased (0xFF) around what is written.
struct FakeBoardMemory {
    uint32_t base = 0;
    std::vector<uint8_t> bytes;
    bool failAtBase = false;
    std::vector<uint32_t> reads;

    FakeBoardMemory(uint32_t regionBase, size_t size) : base(regionBase), bytes(size, 0xFF) {}

    void PutVersionBlock(size_t offset, uint16_t versionWord, uint16_t build) {
        PutLe16(bytes, offset, 0x2427);
        PutLe16(bytes, offset + 2, 0x2427);
        PutLe16(bytes, offset + 4, versionWord);
        PutLe16(bytes, offset + 6, build);
    }

    // The function holds a pointer to this object, which must stay in place while it is used. An
    // address is logged even if the read then fails.
    BoardMemoryRead Reader() {
        return [this](uint32_t address, size_t count, uint8_t* dest) {
            reads.push_back(address);
            // The base comparison goes first, so the subtraction cannot wrap below zero.
            if (address < base || address - base >= bytes.size() ||
                (failAtBase && address == base)) {
                return false;
            }
            const size_t offset = address - base;
            // A read that starts inside but runs past the end succeeds: 255 bytes from a 16-byte
            // region give 16 real ones and 239 of 0xFF.
            const size_t available = std::min(count, bytes.size() - offset);
            std::memcpy(dest, bytes.data() + offset, available);
            std::memset(dest + available, 0xFF, count - available);
            return true;
        };
    }
};

}  // namespace zelvo::test
