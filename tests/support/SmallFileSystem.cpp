/*
 * Runs a function in a child process on a small tmpfs of its own, without root's privileges. The
 * mount namespace must be made first, then the mount, and only then are the privileges the mount
 * needed given up. A failed step ends the child's work before body runs.
 */
#include "tests/support/SmallFileSystem.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>

#include "tests/support/ChildProcess.h"

namespace {

bool WriteProcFile(const char* path, const std::string& text) {
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // The kernel takes an id map in a single write, so a short write counts as failure.
    const bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
    close(fd);
    return written;
}

// The mount namespace's tmpfs, its changes kept from the rest of the system.
bool MountSmall(const std::string& mountPoint, long bytes, const std::string& owner) {
    // Made private first, or the new mount could spread to other namespaces.
    return mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                 ("size=" + std::to_string(bytes) + ",mode=0755" + owner).c_str()) == 0;
}

}  // namespace

int RunOnSmallFileSystem(const std::string& mountPoint, long bytes, const std::function<int()>& body) {
    return RunInChildProcess([&] {
        if (geteuid() == 0) {
            const struct passwd* nobody = getpwnam("nobody");
            if (!nobody || unshare(CLONE_NEWNS) != 0 ||
                !MountSmall(
                    mountPoint, bytes,
                    ",uid=" + std::to_string(nobody->pw_uid) + ",gid=" + std::to_string(nobody->pw_gid)))
                return kNoSmallFileSystem;
            // Groups go before the user: after setuid the process may no longer change them.
            if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
                return kNoSmallFileSystem;
            return body();
        }
        // An ordinary user mounts in a user namespace of its own, where it stays itself, and then
        // gives up the namespace's privileges, so that permissions stop it as anywhere else.
        const uid_t uid = getuid();
        // Both ids are read before unshare, since they show as the overflow id until the maps are
        // written.
        const gid_t gid = getgid();
        // An unprivileged process must deny setgroups before it may write gid_map.
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !WriteProcFile("/proc/self/setgroups", "deny") ||
            !WriteProcFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
            !WriteProcFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1") ||
            !MountSmall(mountPoint, bytes, ""))
            return kNoSmallFileSystem;
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        // Version 3 spreads the capabilities over two structures; zeros in both drop every one.
        __user_cap_data_struct none[2] = {};
        if (syscall(SYS_capset, &header, none) != 0) return kNoSmallFileSystem;
        return body();
    });
}
