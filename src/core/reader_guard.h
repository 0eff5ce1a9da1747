// Readers of files from outside never let an exception escape: a file that
// makes the program run out of memory (or asks for a container larger than
// the library allows) is that reader's ordinary failure.
#pragma once

#include <new>
#include <stdexcept>

// Runs read and returns what it returns; false when it ran out of memory.
template <class Read>
bool readWithoutThrowing(Read&& read) {
    try {
        return read();
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}
