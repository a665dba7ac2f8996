#pragma once
// Releasing a COM interface pointer (anything with a Release method) once.

namespace vl {

// Releases `object` when it is set and clears the pointer.
template <typename T> void releaseCom(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

} // namespace vl
