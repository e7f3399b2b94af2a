// pugixml takes a page of about 32 KB for the nodes of every text it reads
// and gives it back when its document is reset or read again. An
// analytics stream reads a report with every picture: each report would
// ask malloc for a large block, which first folds every small block the
// thread freed since (malloc_consolidate). Each thread keeps the last
// page it gave back for its next text instead.
#pragma once

namespace orvo::xml {

// Hands pugixml's allocations to the keeper. Once, before the first
// document: CMarkup calls it whenever it makes one.
void KeepPagesPerThread();

}  // namespace orvo::xml
