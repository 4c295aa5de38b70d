#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

// What tells one state of a file from another: the file it is (device and inode), its size and
// when its inode last changed (any write, rename, chmod or replacement changes that). A program
// that replaces the file by rename makes a new inode; one that writes it in place changes its
// change time. m_bValid is false when nothing could be learned of the file.
struct tagHfcFileIdentity {
    uint64_t m_uDevice = 0;
    uint64_t m_uInode = 0;
    int64_t m_nSize = 0;
    int64_t m_nChangeSec = 0;
    int64_t m_nChangeNsec = 0;
    bool m_bValid = false;
};

// The identity of the file at path (a link followed); false, with the identity cleared and not
// valid, when there is none: a missing file, a null path, or one the system does not let us look at.
bool HfcGetFileIdentity(const char* pszPath, tagHfcFileIdentity* pIdentity);
// The same for an open descriptor: the file actually read or written, whatever its path names now.
bool HfcGetOpenFileIdentity(int descriptor, tagHfcFileIdentity* pIdentity);
// True when both are valid and name the same file in the same state.
bool HfcSameFileIdentity(const tagHfcFileIdentity& a, const tagHfcFileIdentity& b);

// The file object through which every data file, audio file and resource is read and written.
//
// Open modes are a bit field: 1 read, 2 write, 3 both; other bits are ignored. With neither bit the
// file is opened for reading and writing where allowed, else for reading.
//
// Saving never destroys the previous file. Opening for writing only (bit 2 without bit 1), through
// Open, MacOpen or MacCreateOpen, starts a save: the bytes go to a temporary file beside the target,
// and the target is untouched until Commit() renames the complete temporary over it. A save is
// written like this:
//
//     CHfcFile file;
//     if (!file.MacCreateOpen(folder, name, 2, creator, type)) return false;
//     bool ok = file.Write(data, size) == size;   // a short write marks the save failed
//     ok = ok && file.Commit();                    // flushed to disk, then renamed over the target
//     file.Close();                                // without a successful Commit: discarded
//
// Close() without Commit() (an abandoned save, or one whose write failed) removes the temporary and
// leaves the old file exactly as it was. A committed file holds exactly what was written: no tail of
// the previous content survives. The new file keeps the old one's mode, and its owner and group
// where the process may give them. A link is written through: the file it names takes the content.
//
// Where no temporary can be made beside a file that may be written (a folder this user may not
// write), the save writes over the file in place instead. Its bytes are held in memory until
// Commit(), which first reserves the new length on the file's disk (a full disk or a quota fails
// there, the file as it was), then writes the content over the file from its start, cuts off what
// is left of the old content and flushes it to disk. Until then the file is untouched, and such a
// save abandoned or failed before leaves it as it was; a failure after the first byte is told by
// MayBeDamaged(). Before its first byte the old content is kept aside as a rollback copy
// (CHfcRollbackCopy, where a folder for them is set; no room for it fails the save there), removed
// once the new content is on the disk: a save stopped half-way is undone by the next program that
// looks. Opening for reading and writing (mode 3) changes a file in place. Paths may be
// as long as the system allows (PATH_MAX).
//
// Every file is opened without waiting (a pipe or a device put where a file was never holds the
// program up) and must be a regular file: anything else fails to open. But for a save: one into a
// character device, a pipe or a socket writes into it at the commit, never replacing it (a pipe
// that no program reads fails at once, ENXIO); one into a name of an open descriptor
// (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N) writes through that descriptor; a folder
// or a block device is refused. A link to nothing is written through, making the file it names,
// only when the link is this user's own (EACCES otherwise).
//
// A file is opened for writing, in place or by a save, only when its mode has a write bit and the
// user may write it; otherwise the open fails and the file stays as it was (root included: a file
// made read-only is not replaced). The temporary's name holds the machine and the process: a save
// that was killed leaves its temporary, and the next save into that folder removes such leftovers
// of this machine's ended processes, and nothing else.
class CHfcFile {
public:
    CHfcFile() = default;
    // Does not close a file the owner left open, but an unfinished save is always discarded.
    virtual ~CHfcFile();
    CHfcFile(const CHfcFile&) = delete;
    CHfcFile& operator=(const CHfcFile&) = delete;

    // The bits of an open mode: reading, writing (alone, a save), both (a change in place).
    enum EMode : int { kModeRead = 1, kModeWrite = 2, kModeReadWrite = 3 };

    // Opens a file by path. A missing file is created when the mode includes writing; with a
    // read-only mode it fails and nothing is created. An existing file is never truncated here.
    virtual bool Open(const char* path, int mode);
    // Closes the file; false when nothing is open. Discards a save that was not committed.
    virtual bool Close();
    // The number of bytes actually moved; less than count at the end of the file or on an error.
    virtual long Read(void* buffer, long count);
    virtual long Write(const void* buffer, long count);
    // Where SetPos counts from. The values stay as they have always been: the start is 2, where
    // lseek's 2 is the end.
    enum EOrigin : int { kFromCurrent = 0, kFromEnd = 1, kFromStart = 2 };
    // Moves the position offset bytes from origin. Any other origin, or a place before the start,
    // leaves the position unchanged and answers false.
    virtual bool SetPos(long offset, EOrigin origin);
    virtual bool GetPos(long* position);
    // Where the next bytes the file system holds begin, at or after from: everything between reads
    // as zeros without being stored (a hole of a sparse file). The end of the file when only a hole
    // follows. False where the file system can't tell; the position is left unchanged.
    virtual bool GetNextDataPos(long from, long* position);
    // Where the next hole begins, at or after from; the end of the file when none does before it
    // (also for from at or past the end). False where the file system can't tell; the position is
    // left unchanged.
    virtual bool GetNextHolePos(long from, long* position);
    virtual bool IsOpened() { return m_iRef >= 0; }
    // Creates the file name in folder (replacing any file of that name once the save is committed)
    // and opens it; the four-character creator and type are kept as extended attributes where the
    // file system allows them. A name that is empty, 256 or more characters long, holds a '/' or is
    // "." or ".." fails.
    virtual bool MacCreateOpen(const char* folder, const char* name, int mode, uint32_t creator,
                               uint32_t type);
    // Opens an existing file; never creates one.
    virtual bool MacOpen(const char* path, int mode);
    // Adopts an already open descriptor.
    virtual bool MacAttach(int reference);

    // Gathers the writes that follow into pieces of bytes bytes (a multiple of 4096), each written
    // whole at a file position that is a multiple of it, until FlushWrites: a file system writes
    // whole pages, and flushes them to the disk, much faster than many small writes or pieces that
    // straddle its pages. Until then the bytes gathered are not in the file; a write that fails
    // shows in the Write or FlushWrites that meets it. SetPos, GetPos, Read, GetNextDataPos,
    // GetNextHolePos and Commit end the gathering as FlushWrites does first, and so does Close of a
    // file opened in place; an unfinished save's Close and Discard drop it with the save. False
    // when nothing is open or the buffer can't be had.
    bool GatherWrites(long bytes);
    // Writes what is gathered and stops gathering; false when that write fell short.
    bool FlushWrites();

    // Finishes a save: flushes the temporary file to disk and renames it over the target. False,
    // with the temporary removed and the target untouched, when a write failed or the rename did.
    // A save in place is written over its file here (see above). For a file opened in place it
    // flushes the file. The file stays open until Close().
    bool Commit();
    // After a Commit that failed: true when it had begun to write over the file in place, which
    // may now be damaged; false when the file was left as it was.
    bool MayBeDamaged() const { return m_bMayBeDamaged; }
    // Abandons a save and closes the file; the previous file stays as it was.
    void Discard();
    // True while a save is open and not yet committed.
    bool IsSaving() const { return !m_sTempName.empty() || m_bInPlace || m_iDirect >= 0; }
    // Why the last open, write or commit failed, as an errno value (0 when none of them did since
    // the open): a full disk, a folder that can't be written.
    int GetLastError() const { return m_iError; }
    int GetReference() const { return m_iRef; }

    // The whole content of a regular file of at most limit bytes; false for anything else.
    static constexpr long kWholeFileLimit = 64L << 20;
    static bool ReadWholeFile(const char* path, std::string* content, long limit = kWholeFileLimit);
    // The size of a regular file; false for a folder or a missing file.
    static bool GetFileSize(const char* path, unsigned long long* size);
    // Whether path names a regular file (a link followed) that opens for reading.
    static bool IsReadable(const char* path);
    static bool MacChangeType(const char* path, uint32_t type);
    static bool MacChangeCreator(const char* path, uint32_t creator);
    static bool MacGetType(const char* path, uint32_t* type);
    static bool MacGetCreator(const char* path, uint32_t* creator);
    // The text from the last dot, dot included, at most size - 1 characters; false when there is no
    // dot or it is the first character.
    static bool GetExtension(const char* path, char* out, int size);
    // Cuts the path at its last dot; false when there is none or it is the first character.
    static bool RemoveExtension(char* path);
    // Appends the extension when it fits in size bytes.
    static bool AddExtension(char* path, int size, const char* extension);
    static bool ReplaceExtension(char* path, int size, const char* extension);
    // Creates every folder along a path of 1 to PATH_MAX - 1 characters (permissions mode, 0755
    // unless given). False, with errno telling why, when the path is no folder at the end.
    static bool MakeDirectoryRecursively(const char* path, unsigned mode = 0755);
    // open() of a file that must be a regular one: without waiting (O_NONBLOCK keeps a pipe or a
    // device put where the file was from holding the open up), then checked on the descriptor and
    // the flag cleared for the plain reads and writes that follow. -1 with errno set, EISDIR for a
    // folder and EINVAL for anything else that is not a regular file.
    static int OpenRegular(const char* path, int flags, unsigned mode = 0);
    // Makes a write beyond the process's file-size limit (ulimit -f) fail as on a full disk,
    // instead of ending the process with SIGXFSZ. Every open for writing does this.
    static void IgnoreFileSizeLimitSignal();
    // While the flag is set (non-zero), every save fails at its next write or at its commit as a
    // failed write does: the temporary is removed and the target stays as it was. A save in place
    // is stopped so until its commit begins to write the file, and from there goes on to its end.
    // For a program that stops on a signal; null (the default) stops no save. Any thread.
    static void SetSaveStopFlag(const std::atomic<int>* flag);
    static bool IsSaveStopRequested();

protected:
    // Opens path for mode; existing files only unless create is set.
    bool OpenPath(const char* path, int mode, bool create);

private:
    // write() until count bytes are moved; the count moved.
    long WriteThrough(const char* p, long count);
    // Writes the gathered bytes; false (and the file marked failed) when that fell short.
    bool WriteGathered();
    // lseek with SEEK_DATA or SEEK_HOLE from from, the file's position left where it was.
    bool SeekAside(long from, int whence, long* position);
    bool BeginSave(const std::string& target);
    // Commit of a save in place: reserves, writes over, cuts and flushes the file.
    bool CommitInPlace();
    // A save into a target that is no file of a folder (see OpenDirectTarget in the source): the
    // content is held in memory and written into the target, open as target, at the commit.
    bool BeginDirect(int target);
    // Where path is no file of a folder: 1 when the save into it began, 0 when it was refused (the
    // reason kept); -1 for a file or a new name, which the caller saves as a file.
    int BeginSaveIntoNonFile(const char* path);
    bool CommitDirect();
    // The length of the content a save in place or a direct one holds for its commit; false, the
    // save dropped, when a write of it failed or a stop was asked for.
    bool TakeHeldContent(off_t* length);
    void DropTemp();

    int m_iRef = -1;          // the descriptor; -1 while nothing is open
    bool m_bFailed = false;   // a write of the current save moved fewer bytes than asked
    int m_iError = 0;         // errno of the last failure, for GetLastError
    std::string m_sTempName;  // the temporary of an unfinished save, in the target's folder
    std::string m_sTarget;    // the file the save replaces
    int m_iFolder = -1;       // the target's folder, while the save's temporary is there
    bool m_bInPlace = false;  // a save that writes over its file, where no temporary could be made
    // Of a save in place: the file itself (m_iRef is then its content in memory until the
    // commit), and the type and creator it takes with its content.
    int m_iInPlace = -1;
    std::string m_sInPlacePath;
    int m_iDirect = -1;  // the target of a save into a device, a pipe, a socket or a descriptor
    bool m_bCodesPending = false;
    uint32_t m_uPendingCreator = 0;
    uint32_t m_uPendingType = 0;
    bool m_bMayBeDamaged = false;  // see MayBeDamaged()
    // GatherWrites: the bytes gathered, for the file from m_lGatherAt on.
    std::unique_ptr<char[]> m_pGather;
    long m_lGatherSize = 0;
    long m_lGatherAt = 0;
    long m_lGathered = 0;
};
