/*
 * Decides from the handle kinds alone, for output and error separately, which streams are to use a
 * console.
 */
#include "platform/console.h"

namespace zelvo {
namespace {

bool NeedsConsole(StreamHandleKind kind) {
    return kind == StreamHandleKind::Missing || kind == StreamHandleKind::Unusable;
}

}  // namespace

StandardStreams StreamsNeedingConsole(StreamHandleKind output, StreamHandleKind error) {
    return StandardStreams{NeedsConsole(output), NeedsConsole(error)};
}

}  // namespace zelvo
