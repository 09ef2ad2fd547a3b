/*
 * Turns the text of a trace into report bytes and picks out the memory reports by code and
 * address. The filters build on one another: commits are memory reports with a fixed code, and the
 * application's chunks are commits within the loader's area. The numbers they return count reports
 * of other kinds too, so they are positions in the whole run.
 */
#include "support/traced_reports.h"

#include <sstream>

#include "devicelink/protocol.h"
#include "platform/byte_order.h"
#include "platform/clock.h"
#include "simboard/sim_board.h"
#include "simboard/sim_presets.h"

namespace zelvo::test {

std::vector<std::vector<uint8_t>> TracedReports(const std::string& trace) {
    std::vector<std::vector<uint8_t>> reports;
    std::istringstream lines(trace);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t out = line.find(" out ");
        const size_t result = line.find(" -> ", out);
        // Lines without both markers in this order are no output reports and take no number.
        if (out == std::string::npos || result == std::string::npos) {
            continue;
        }
        // In "x out 0a 1f -> ok" the markers stand at 1 and 11, so the text starts at 6 and is 5
        // characters long: "0a 1f".
        std::istringstream hex(line.substr(out + 5, result - out - 5));
        std::vector<uint8_t> bytes;
        std::string byte;
        while (hex >> byte) {
            bytes.push_back(static_cast<uint8_t>(std::stoul(byte, nullptr, 16)));
        }
        reports.push_back(std::move(bytes));
    }
    return reports;
}

bool IsMemoryReport(const std::vector<uint8_t>& report, uint8_t code) {
    // The length is tested before the code byte is read, so a short report just answers false.
    return !sim::IsCommandPacket(report) && report.size() >= kMemData + 4 &&
           report[kMemCode] == code;
}

std::vector<uint32_t> MemoryReportsTo(const std::vector<std::vector<uint8_t>>& reports,
                                      uint8_t code, uint32_t begin, uint32_t end) {
    std::vector<uint32_t> numbers;
    for (size_t i = 0; i < reports.size(); ++i) {
        if (!IsMemoryReport(reports[i], code)) {
            continue;
        }
        const uint32_t address = GetLe32(reports[i], kMemAddress);
        // Only the start address counts: a report that starts below begin is left out even if its
        // data reaches into the range.
        if (address >= begin && address < end) {
            numbers.push_back(static_cast<uint32_t>(i + 1));
        }
    }
    return numbers;
}

std::vector<uint32_t> CommitsTo(const std::vector<std::vector<uint8_t>>& reports, uint32_t begin,
                                uint32_t end) {
    return MemoryReportsTo(reports, MEM_COMMIT | 0x01, begin, end);
}

std::vector<uint32_t> ApplicationChunkCommits(const std::string& trace, const std::string& preset) {
    VirtualClock clock;
    // This board receives nothing; it is built only to ask its loader where the area begins and
    // ends.
    const sim::Board fresh(*sim::FindBoardPreset(preset), clock);
    return CommitsTo(TracedReports(trace), fresh.GetBootloader().AreaBegin(),
                     fresh.GetBootloader().AreaEnd());
}

}  // namespace zelvo::test
