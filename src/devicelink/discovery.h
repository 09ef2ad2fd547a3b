#pragma once

#include <functional>
#include <string>
#include <vector>

#include "devicelink/blocked_board.h"
#include "devicelink/board_identity.h"
#include "platform/hid_backend.h"

namespace zelvo {

// Binds the HID services unless they are bound already; false when they are not available.
bool EnsureBound(HidBackend& backend);

// An accepted board as the walk meets it: open, with the path it was opened from and its
// attributes. Answers whether the walk goes on.
using AcceptedBoardVisit = std::function<bool(HidBackend::Handle handle, const std::string& path,
                                              const HidBackend::Attributes& attributes)>;

// Opens every HID interface present in enumeration order and hands each accepted board to `visit`
// until it answers false; closes every handle it opens. Accepted boards that cannot be opened are
// added to `blocked`.
void WalkAcceptedBoards(HidBackend& backend, std::vector<BlockedBoard>& blocked,
                        const AcceptedBoardVisit& visit);

// Writes into `identity` what the board behind `handle` tells of itself: path, version, serial
// number and the double-send flag, and the report lengths when the system tells them (otherwise
// they stay as they were). The exchange tag is left alone.
void ReadBoardIdentity(HidBackend& backend, HidBackend::Handle handle, const std::string& path,
                       const HidBackend::Attributes& attributes, BoardIdentity& identity);

}  // namespace zelvo
