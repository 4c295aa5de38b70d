#pragma once

// Sample banks and sample dumps are megabytes each and come and go with every transfer and file
// operation. Mapping each large buffer on its own gives its memory back to the system as soon as
// it is freed, instead of leaving it with the allocator (whose default raises that limit as large
// buffers are freed). The program sets this once, before it allocates anything large.
void HfcMapLargeBuffersSeparately();
