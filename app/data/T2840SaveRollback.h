#pragma once

#include <string>
#include <vector>

// The rollback copies of the program's saves in place, in $XDG_STATE_HOME/zq7-editor/rollback/
// (~/.local/state/... without it), beside the recovery copies.
std::string T2840GetRollbackFolder();
// Keeps the copies of this program's saves in place there from now on, then puts back the files
// whose save in place a stopped program left half-way: all of them, or only the file at path when
// given. Answers what the user is told of each file put back.
std::vector<std::string> T2840PutBackStoppedSaves(const char* path = nullptr);
