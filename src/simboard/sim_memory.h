#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zelvo::sim {

// One stretch of a simulated board's memory. Flash and RAM are separate address spaces, as on
// the boards' microcontrollers, so a RAM buffer may share addresses with flash.
struct MemoryRegion {
    std::string name;
    uint32_t base = 0;
    uint32_t size = 0;
    // Erase unit of a flash region.
    uint32_t pageSize = 0;
};

struct MemoryMap {
    std::vector<MemoryRegion> flash;
    std::vector<MemoryRegion> ram;
    // MEM_COMMIT copies from here.
    uint32_t writeBufferAddress = 0;
    // Where the board keeps its settings (for tests and later features to find them).
    uint32_t settingsAddress = 0;
    uint32_t settingsSize = 0;
};

// The board's memory: flash erases to 0xFF page by page and programs like real flash (a bit only
// goes from 1 to 0 without an erase); RAM takes what is written. Unmapped flash reads as 0xFF.
class Memory {
  public:
    explicit Memory(MemoryMap map);

    const MemoryMap& Map() const { return map_; }

    std::vector<uint8_t> ReadFlash(uint32_t address, uint32_t count) const;
    std::vector<uint8_t> ReadRam(uint32_t address, uint32_t count) const;
    // False when the range is not entirely inside one region of that kind.
    bool ProgramFlash(uint32_t address, std::span<const uint8_t> bytes);
    bool EraseFlashPage(uint32_t address);
    bool WriteRam(uint32_t address, std::span<const uint8_t> bytes);
    void EraseAllFlash();
    void ClearRam();

    // Sets bytes as they are, bypassing the flash rules (tests and preset contents).
    bool PokeFlash(uint32_t address, std::span<const uint8_t> bytes);
    bool PokeRam(uint32_t address, std::span<const uint8_t> bytes) {
        return WriteRam(address, bytes);
    }

    // Raw region contents, in the order of the map (for the state file).
    std::vector<uint8_t>& FlashBytes(size_t region) { return flash_[region]; }
    std::vector<uint8_t>& RamBytes(size_t region) { return ram_[region]; }
    const std::vector<uint8_t>& FlashBytes(size_t region) const { return flash_[region]; }
    const std::vector<uint8_t>& RamBytes(size_t region) const { return ram_[region]; }

  private:
    // Index of the region that holds [address, address + count), or -1.
    static int FindRegion(const std::vector<MemoryRegion>& regions, uint32_t address,
                          uint64_t count);
    static std::vector<uint8_t> Read(const std::vector<MemoryRegion>& regions,
                                     const std::vector<std::vector<uint8_t>>& bytes,
                                     uint32_t address, uint32_t count, uint8_t unmapped);

    MemoryMap map_;
    std::vector<std::vector<uint8_t>> flash_;
    std::vector<std::vector<uint8_t>> ram_;
};

}  // namespace zelvo::sim
