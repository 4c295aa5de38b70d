#pragma once

// The message types and page numbers the host's operations share.
namespace t2840host {

// Message types: the document was replaced (or given back), and stop the sample preview.
constexpr int kMessageDocumentChanged = 0;
constexpr int kMessageStopPreview = 7;

// The pages.
constexpr int kPageSampleLibrarian = 0;
constexpr int kPageProgramMemory = 1;
constexpr int kPageGlobal = 2;

}  // namespace t2840host
