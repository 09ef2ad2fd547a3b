#pragma once

#include <cstdint>
#include <vector>

#include "simboard/sim_memory.h"
#include "simboard/sim_presets.h"

namespace zelvo::sim {

// The board's loader as the tool meets it. It programs what it is sent (the board's memory does
// that) and, once an upload has changed the application, checks the application against its
// checksum at the next restart before it starts it: families R and A and L keep that checksum in
// the tag-2 block of their settings area, family U in the word 10 bytes into the application's
// first 512-byte page. An application that fails the check does not start; the board stays in
// its loader, which answers reads of the application area with erased bytes, so the tool finds
// no version block there.
//
// A board as its preset left it runs whatever its flash holds. A state file keeps the loader's
// verdict beside the memory, so an upload cut short in one run leaves the board in its loader in
// the next as well.
class Bootloader {
  public:
    explicit Bootloader(const BoardPreset& preset);

    // An erase or commit changed the flash from `address` on.
    void FlashChanged(uint32_t address, uint32_t count);
    // The board restarted: an application changed since it last started is checked now.
    void Restarted(const Memory& memory);
    bool ApplicationRuns() const { return runs_; }

    // What the loader knows of the application: whether it runs, and whether the flash changed
    // under it since it was last checked.
    struct Verdict {
        bool runs = true;
        bool changed = false;
    };
    Verdict GetVerdict() const { return {runs_, changed_}; }
    void RestoreVerdict(const Verdict& verdict) {
        runs_ = verdict.runs;
        changed_ = verdict.changed;
    }
    // Erased bytes for the part of a read that falls in the application area while the
    // application does not run.
    void MaskRead(uint32_t address, std::vector<uint8_t>& bytes) const;

    // The loader's check of the application in `memory`.
    bool ApplicationChecks(const Memory& memory) const;
    // The stretch of flash the application lives in.
    uint32_t AreaBegin() const { return rules_.areaBegin; }
    uint32_t AreaEnd() const { return rules_.areaEnd; }

  private:
    struct Rules {
        uint32_t areaBegin = 0;
        uint32_t areaEnd = 0;
        // Family U: the application starts at APP_START_MARK when there is one.
        bool startMarkFirst = false;
        uint32_t partBeforeMarker = 0;
        uint32_t partPastEndMarker = 0;
        bool swappedWords = false;
        // Families R, A and L: the tag-2 block of the settings area; family U: the image itself.
        bool checksumInSettings = true;
    };
    static Rules RulesFor(const BoardPreset& preset);

    Rules rules_;
    uint32_t settingsAddress_;
    bool changed_ = false;
    bool runs_ = true;
};

}  // namespace zelvo::sim
