#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "firmware/upgrade_context.h"

namespace zelvo {

// The factory option of the program's arguments.
inline constexpr std::string_view kFactoryOptionText = "-#";

// "-#" anywhere in the program's arguments asks the family R and L updates to clear and rewrite
// the board's info block afterwards.
bool HasFactoryOption(const std::string& arguments);
// The number written right after "-#", read as "%d" reads it (blanks skipped, optional sign);
// 0 when there is none.
uint16_t FactorySerialNumber(const std::string& arguments);

// A step that fails stops these flows and fails them, with what it left the board doing noted in
// the context.

// Family R update from image 19977; with "-#", the info block is then cleared (when the user
// agrees) and rewritten with serial number 77.
bool UpgradeFromEmbeddedElfBE(UpgradeContext& context);

// Family L update from image 19986, including the conversion of 'W' boards into 'V' boards and,
// with "-#", the rewrite of the info block with the number given after it.
bool UpgradeFromEmbeddedElfLE(UpgradeContext& context);

}  // namespace zelvo
