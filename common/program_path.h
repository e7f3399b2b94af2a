// The running program's full path, which both programs cut at its last "/"
// for the folder of their settings file and language modules.
#pragma once

#include "platform/base/cstring.h"

// The whole path however long it is: a path cut at a fixed buffer's size
// would end inside an ancestor folder, and the programs would read their
// settings and load their modules from there.
CString ProgramPath();
