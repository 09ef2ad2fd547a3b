// HID report descriptors as the kernel hands them over for a hidraw node: the report lengths the
// device link sizes every report by.
#include <optional>
#include <vector>

#include "devicelink/hid/report_descriptor.h"
#include "fuzz/fuzz_support.h"

namespace {

bool SameLayout(const zelvo::ReportLayout& a, const zelvo::ReportLayout& b) {
    return a.inputReportByteLength == b.inputReportByteLength &&
           a.outputReportByteLength == b.outputReportByteLength &&
           a.usesReportIds == b.usesReportIds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zelvo;
    const std::optional<ReportLayout> layout = ParseReportDescriptor(fuzz::Bytes(data, size));
    if (!layout) {
        return 0;
    }
    if (size == 0) {
        fuzz::Check(layout->inputReportByteLength == 0 && layout->outputReportByteLength == 0 &&
                        !layout->usesReportIds,
                    "an empty descriptor declares no reports");
    }
    // A descriptor that parsed ends on an item boundary: a long item with no data behind it
    // changes nothing.
    std::vector<uint8_t> longer(data, data + size);
    longer.insert(longer.end(), {0xFE, 0x00, 0x00});
    const std::optional<ReportLayout> again = ParseReportDescriptor(longer);
    fuzz::Check(again.has_value() && SameLayout(*layout, *again),
                "a trailing long item changes nothing");
    return 0;
}
