#pragma once

#include <functional>
#include <string>

// What RunOnSmallFileSystem answers when this machine gives no process a file system of its own
// (neither root nor a user namespace may mount one here).
constexpr int kNoSmallFileSystem = 120;

// Runs body in a child process that sees a file system of its own, `bytes` bytes large (a tmpfs
// in a mount namespace of its own), at the existing folder `mountPoint`, and as a user who is not
// root: root becomes the user nobody, any other user stays who it is without any privilege. The
// file system belongs to that user; it is gone with the child. The way to a full disk or a
// quota that refuses a write. Answers as RunInChildProcess does; kNoSmallFileSystem when no such
// file system could be made (the path to mountPoint must be one the user nobody may pass through).
int RunOnSmallFileSystem(const std::string& mountPoint, long bytes, const std::function<int()>& body);
