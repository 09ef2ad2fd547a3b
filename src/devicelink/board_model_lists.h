#pragma once

#include <string>
#include <string_view>

namespace zelvo {

// The type letters of the board models that keep a radio binding, quoted and joined for a
// sentence: "'U', 'B' or 'I'" with `lastJoin` " or ".
std::string BindingBoardLetters(std::string_view lastJoin);

}  // namespace zelvo
