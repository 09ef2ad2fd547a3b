#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelvo::test {

// The output reports of a run traced with --trace. Up to the board's first restart they are the
// reports the board receives, numbered from 1 as it counts them: report N is reports[N - 1].
std::vector<std::vector<uint8_t>> TracedReports(const std::string& trace);

// A memory-access report (not a command packet) whose code byte is `code`.
bool IsMemoryReport(const std::vector<uint8_t>& report, uint8_t code);

// The numbers of the memory reports with code `code` to [begin, end), in the order they went out.
std::vector<uint32_t> MemoryReportsTo(const std::vector<std::vector<uint8_t>>& reports,
                                      uint8_t code, uint32_t begin, uint32_t end);
// The same for the MEM_COMMIT reports.
std::vector<uint32_t> CommitsTo(const std::vector<std::vector<uint8_t>>& reports, uint32_t begin,
                                uint32_t end);
// The numbers of the commits a traced update of a fresh `preset` board made to its application
// area (the stretch its loader guards): the upload's chunks.
std::vector<uint32_t> ApplicationChunkCommits(const std::string& trace, const std::string& preset);

}  // namespace zelvo::test
