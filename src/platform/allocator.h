#pragma once
// How the program has the C library's allocator keep its memory, set once
// at start-up before anything large is allocated.
//
// A drawing of thousands of entities is held in arrays of a few megabytes
// each (the table's columns, the undo records, a DXF file's entities, a
// file's bytes), and a command makes temporary arrays of that size.  By
// default the allocator gives each such array a mapping of its own and
// returns it to the system when it is freed, so the next command touches
// fresh pages again; on some machines (virtual ones above all) the first
// touch of a page costs many times the work done on it.
#include <cstddef>

namespace platform {

// Memory the allocator keeps at hand once start-up has touched it.
inline constexpr size_t kReservedHeap = size_t{32} << 20;

// Sets the allocator to serve blocks of up to a drawing's size from its
// heap and to keep freed memory for reuse (up to twice kReservedHeap at the
// heap's top, trimmed back to kReservedHeap beyond that), and touches
// kReservedHeap of the heap once, on a thread of its own while the program
// starts, so that the first import or open after start-up finds its memory
// ready as later ones do.  Only the first call does anything.
void tune_allocator();

}  // namespace platform
