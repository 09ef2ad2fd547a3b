/*
 * Models a board's flash and RAM as byte arrays, one for each region of the map and at the same
 * index. Writes look up a single region that holds the whole range and change nothing if there is
 * none, while reads accept any range and fill the gaps with a fixed byte. Programming can only
 * clear bits, so flash has to be erased, or set directly with PokeFlash, before a bit can become 1
 * again.
 */
#include "simboard/sim_memory.h"

#include <algorithm>

namespace zelvo::sim {

Memory::Memory(MemoryMap map) : map_(std::move(map)) {
    // Loops over the member, since the parameter has already been moved from.
    for (const MemoryRegion& region : map_.flash) {
        flash_.emplace_back(region.size, 0xFF);
    }
    for (const MemoryRegion& region : map_.ram) {
        ram_.emplace_back(region.size, 0x00);
    }
}

int Memory::FindRegion(const std::vector<MemoryRegion>& regions, uint32_t address, uint64_t count) {
    for (size_t i = 0; i < regions.size(); ++i) {
        const MemoryRegion& region = regions[i];
        // The sums are 64-bit because a region may end at the very top of the address space: base
        // 0xFFFFF000 with size 0x1000 ends at 0x100000000, which would wrap to 0 in 32 bits.
        if (address >= region.base && static_cast<uint64_t>(address) + count <=
                                          static_cast<uint64_t>(region.base) + region.size) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<uint8_t> Memory::Read(const std::vector<MemoryRegion>& regions,
                                  const std::vector<std::vector<uint8_t>>& bytes, uint32_t address,
                                  uint32_t count, uint8_t unmapped) {
    std::vector<uint8_t> out(count, unmapped);
    // Region by region: the transfers read hundreds of bytes at a time.
    uint64_t at = address;
    // Past the last 32-bit address the loop stops, and the rest of the result keeps the filler
    // instead of wrapping round to address 0.
    for (size_t i = 0; i < count && at <= UINT32_MAX;) {
        const int region = FindRegion(regions, static_cast<uint32_t>(at), 1);
        if (region < 0) {
            ++i;
            ++at;
            continue;
        }
        const MemoryRegion& r = regions[region];
        // Takes what is left of the request or of the region, whichever is less. For a region
        // 0x1000 to 0x10FF, reading 32 bytes at 0x10F0 copies 16 here, then steps over 16 unmapped
        // addresses one by one.
        const size_t n = static_cast<size_t>(
            std::min<uint64_t>(count - i, static_cast<uint64_t>(r.base) + r.size - at));
        std::copy_n(bytes[region].begin() + static_cast<ptrdiff_t>(at - r.base), n,
                    out.begin() + static_cast<ptrdiff_t>(i));
        i += n;
        at += n;
    }
    return out;
}

std::vector<uint8_t> Memory::ReadFlash(uint32_t address, uint32_t count) const {
    return Read(map_.flash, flash_, address, count, 0xFF);
}

std::vector<uint8_t> Memory::ReadRam(uint32_t address, uint32_t count) const {
    return Read(map_.ram, ram_, address, count, 0x00);
}

bool Memory::ProgramFlash(uint32_t address, std::span<const uint8_t> bytes) {
    const int region = FindRegion(map_.flash, address, bytes.size());
    if (region < 0) {
        return false;
    }
    const size_t offset = address - map_.flash[region].base;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // ANDing keeps cleared bits cleared: 0x3C programmed over 0xF0 leaves 0x30, and only over
        // an erased 0xFF does the byte arrive unchanged.
        flash_[region][offset + i] &= bytes[i];
    }
    return true;
}

bool Memory::EraseFlashPage(uint32_t address) {
    const int region = FindRegion(map_.flash, address, 1);
    if (region < 0) {
        return false;
    }
    const MemoryRegion& r = map_.flash[region];
    // A region without a page size erases as a whole; this also keeps the division below from
    // dividing by zero.
    const uint32_t page = r.pageSize == 0 ? r.size : r.pageSize;
    // Pages count from the region's base. With base 0x2000 and pages of 0x400, address 0x2500
    // gives start 0x400, so 0x2400 to 0x27FF is erased.
    const size_t start = (address - r.base) / page * page;
    // The last page is cut short when the region's size is not a multiple of the page size.
    const size_t end = std::min<size_t>(start + page, r.size);
    std::fill(flash_[region].begin() + start, flash_[region].begin() + end, 0xFF);
    return true;
}

bool Memory::WriteRam(uint32_t address, std::span<const uint8_t> bytes) {
    const int region = FindRegion(map_.ram, address, bytes.size());
    if (region < 0) {
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), ram_[region].begin() + (address - map_.ram[region].base));
    return true;
}

bool Memory::PokeFlash(uint32_t address, std::span<const uint8_t> bytes) {
    const int region = FindRegion(map_.flash, address, bytes.size());
    if (region < 0) {
        return false;
    }
    std::copy(bytes.begin(), bytes.end(),
              flash_[region].begin() + (address - map_.flash[region].base));
    return true;
}

void Memory::EraseAllFlash() {
    for (auto& bytes : flash_) {
        std::fill(bytes.begin(), bytes.end(), 0xFF);
    }
}

void Memory::ClearRam() {
    for (auto& bytes : ram_) {
        std::fill(bytes.begin(), bytes.end(), 0x00);
    }
}

}  // namespace zelvo::sim
