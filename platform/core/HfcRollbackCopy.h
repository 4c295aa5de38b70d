#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// The old content of a file that a save writes over in place (a folder that may not be written),
// kept until the new content is on the disk: a save killed half-way leaves it, and the next
// program to look puts the old content back. The copy sits in a folder of the program's own (one
// file a copy: the file's path and identity, the hashes of the old and the new content, then the
// old content), written and flushed as a save is, and locked (flock) by its saver while it lives:
// a copy whose lock is free is one whose saver stopped. Main thread only.
class CHfcRollbackCopy {
public:
    // Where the copies are kept, made (mode 0700) when first needed; empty (the default): none is
    // kept, and a save in place goes without one.
    static void SetFolder(const std::string& folder);
    static std::string GetFolder();

    CHfcRollbackCopy() = default;
    // Without Drop, the copy is left for the next program (a write that failed half-way).
    ~CHfcRollbackCopy() { Leave(); }
    CHfcRollbackCopy(const CHfcRollbackCopy&) = delete;
    CHfcRollbackCopy& operator=(const CHfcRollbackCopy&) = delete;

    // Keeps the content of the file open for reading and writing as file, at path, before the
    // length bytes open as content go over it. False, with errno telling why (a full disk), when
    // no copy could be kept and flushed; true, keeping nothing, when no folder is set.
    bool Keep(int file, const std::string& path, int content, off_t length);
    // The new content is on the disk: the copy goes.
    void Drop();
    // Leaves the copy, and ends its lock.
    void Leave();

    // Acts on every copy left by a saver that stopped, or only on those of the file at path when
    // given: the file as its saver left it (still the file the copy was of, holding the old or
    // the new content whole) drops the copy; otherwise the old content is written back and
    // flushed, and only then the copy removed. Answers the paths of the files put back.
    static std::vector<std::string> PutBackLeftCopies(const char* path = nullptr);

private:
    int m_iDescriptor = -1;
    std::string m_sName;  // the copy's name in the folder
};
