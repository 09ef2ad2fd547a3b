// "--sim-state" files: a simulated board's saved state, loaded into a board of the preset the file
// names. A file that loads is saved again byte for byte; one that does not leaves the board as it
// was.
#include <array>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/clock.h"
#include "simboard/sim_board.h"
#include "simboard/sim_presets.h"
#include "simboard/sim_state_file.h"

namespace zelvo {
namespace {

using fuzz::Check;

// A file of the first format has no loader's verdict at its end; it is saved in the second, with
// the verdict of a board whose application runs.
using namespace sim::state_file;

struct Session {
    fuzz::ScratchDir dir;
    VirtualClock clock;
};

// One board per preset, made the first time a file names it; it keeps what the last file loaded.
sim::Board& BoardFor(const sim::BoardPreset& preset, Session& s) {
    static std::vector<std::unique_ptr<sim::Board>> boards(sim::BoardPresets().size());
    const size_t index = static_cast<size_t>(&preset - sim::BoardPresets().data());
    if (!boards[index]) {
        boards[index] = std::make_unique<sim::Board>(preset, s.clock);
    }
    return *boards[index];
}

// What a load may change, kept in memory: saving a board of 1 MB flash for every input would
// cost more than the load.
struct Snapshot {
    bool updateMode = false;
    bool runs = true;
    bool changed = false;
    std::array<uint8_t, 256> pins{};
    std::deque<uint8_t> messages;
    std::vector<std::vector<uint8_t>> flash;
    std::vector<std::vector<uint8_t>> ram;

    explicit Snapshot(const sim::Board& board)
        : updateMode(board.UpdateMode()),
          runs(board.GetBootloader().GetVerdict().runs),
          changed(board.GetBootloader().GetVerdict().changed),
          pins(board.PinMemory()),
          messages(board.Messages()) {
        const sim::Memory& memory = board.GetMemory();
        for (size_t i = 0; i < memory.Map().flash.size(); ++i) {
            flash.push_back(memory.FlashBytes(i));
        }
        for (size_t i = 0; i < memory.Map().ram.size(); ++i) {
            ram.push_back(memory.RamBytes(i));
        }
    }
    bool operator==(const Snapshot&) const = default;
};

std::vector<uint8_t> Saved(const sim::Board& board, const std::filesystem::path& file) {
    std::string error;
    Check(sim::SaveBoardState(board, file, &error), "a loaded board is saved");
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

}  // namespace
}  // namespace zelvo

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zelvo;
    static Session s;
    const std::span<const uint8_t> bytes = fuzz::Bytes(data, size);
    // The board the file names; a name that is no preset's still goes to a board, to be refused.
    const sim::BoardPreset* preset = sim::FindBoardPreset("U");
    if (size > kNameLengthOffset && size - kNameLengthOffset - 1 >= data[kNameLengthOffset]) {
        const std::string name(reinterpret_cast<const char*>(data) + kNameLengthOffset + 1,
                               data[kNameLengthOffset]);
        if (const sim::BoardPreset* named = sim::FindBoardPreset(name)) {
            preset = named;
        }
    }
    sim::Board& board = BoardFor(*preset, s);
    const Snapshot before(board);

    std::string error;
    if (!sim::LoadBoardState(board, bytes, "input", &error)) {
        Check(!error.empty(), "a refused file is named with a reason");
        Check(Snapshot(board) == before, "a refused file changes nothing");
        return 0;
    }
    std::vector<uint8_t> expected(data, data + size);
    // Any non-zero update-mode byte loads as "on" and is saved as 1.
    const size_t updateMode = kNameLengthOffset + 1 + data[kNameLengthOffset];
    expected[updateMode] = expected[updateMode] != 0 ? 1 : 0;
    if (expected[kFormatOffset] == kFormatWithoutVerdict) {
        expected[kFormatOffset] = kFormat;
        expected.push_back(kVerdictRuns);
    }
    Check(Saved(board, s.dir.Path() / "after") == expected, "a loaded file saves as it was");
    return 0;
}
