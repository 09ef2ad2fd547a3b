#pragma once

namespace zelvo {

// A reader that goes away (standard output piped into a program that has ended) must never end
// this program half-way through an operation on a board: from here on a write to it only fails,
// and the program goes on to its end. Called first thing in main().
void IgnoreBrokenPipes();

}  // namespace zelvo
