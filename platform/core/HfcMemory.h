#pragma once

#include <cstddef>

// Sample banks and sample dumps are megabytes each and come and go with every transfer and file
// operation. Mapping each large buffer on its own gives its memory back to the system as soon as
// it is freed, instead of leaving it with the allocator (whose default raises that limit as large
// buffers are freed). The program sets this once, before it allocates anything large.
void HfcMapLargeBuffersSeparately();

// Readies the whole pages of the bytes at p, which the caller is about to write all of (a read
// from a file, say), in one step: memory the system has not given the process yet is otherwise
// given a page at a time, as each is first written. The content stays as it was. Where the system
// can't do this, nothing happens and the pages come as they are written.
void HfcPrepareToFill(void* p, size_t bytes);
