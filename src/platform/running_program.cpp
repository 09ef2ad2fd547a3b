/*
 * Builds an argv-style pointer array over owned strings, which must not change size afterwards.
 */
#include "platform/running_program.h"

namespace zelvo {

ProgramArguments::ProgramArguments(int argc, char** argv) : strings_(SystemArguments(argc, argv)) {
    for (std::string& argument : strings_) {
        pointers_.push_back(argument.data());
    }
    pointers_.push_back(nullptr);
}

}  // namespace zelvo
