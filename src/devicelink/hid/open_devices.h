#pragma once

#include <map>
#include <utility>

#include "platform/hid_backend.h"

namespace zelvo {

// Records an opened device under the smallest handle from 1 up that no open device holds, so that
// callers see small numbers whatever the system's own handles look like.
template <typename Device>
HidBackend::Handle AddOpenDevice(std::map<HidBackend::Handle, Device>& devices, Device device) {
    HidBackend::Handle handle = 1;
    while (devices.contains(handle)) {
        ++handle;
    }
    devices.emplace(handle, std::move(device));
    return handle;
}

}  // namespace zelvo
