#pragma once

#include <string>
#include <string_view>
#include <sys/stat.h>

namespace velmora {

// Replaces the file at a path so that the old file survives any failure, a killed process and a
// power cut included. The bytes go to a temporary file in the same folder: an unnamed one
// (O_TMPFILE) where the file system allows it, so that a killed process leaves nothing behind,
// otherwise a hidden one whose name is made from the target's name (see temporaryNamePrefix). The
// temporary file is flushed to disk, gets the old file's owner, group and permissions, is renamed
// over the target, and the folder is flushed so that the new name survives too.
//
// What is refused before anything is written (FileError names the file and the reason):
//   - a folder, a pipe, a device or a socket as the target (writing a pipe nobody reads would
//     block for ever, and none of them can be replaced by a file);
//   - a symbolic link whose target does not exist (a link stays a link; the file it points to
//     is what gets replaced);
//   - a file the user may not write ("file is read-only"), as other editors do;
//   - a file with several hard links: a rename would split them into an old and a new file,
//     writing in place could leave every link cut short. The user saves under another name.
//   - a file whose owner or group the saving user cannot give to the new file.
// Hidden temporary files a killed save of the same target left are removed by the next save; each
// save holds a lock on its own temporary file from the moment it has it, so no other save can
// take it away.
//
// The new file keeps the old one's POSIX access list and extended attributes (every attribute the
// old file had is copied before the rename); one that cannot be copied refuses the save rather than
// leave the file open to more users. On file systems that have no modes at all (FAT, through the
// kernel or FUSE) the mode cannot be set, and the save goes on when the new file grants nothing the
// old one did not.
class SafeFileWriter {
public:
    // Checks the target and opens the temporary file. Throws FileError.
    explicit SafeFileWriter(const std::string& path);
    // A writer that was not committed removes its temporary file; the target stays as it was.
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Appends bytes to the temporary file. Throws FileError (and abandons the temporary file).
    void write(std::string_view bytes);
    // Flushes, renames over the target and flushes the folder. Throws FileError; the target is
    // then the old file still.
    void commit();

private:
    [[noreturn]] void abandon(int err);
    [[noreturn]] void abandon(const std::string& reason);
    void discard();
    void linkUnnamed();
    void setMode(mode_t mode);
    void keepAttributes();

    std::string m_shown;  // the path as the caller named it, for messages
    std::string m_path;   // the file that is replaced (a link's target)
    std::string m_folder; // its folder
    std::string m_prefix; // hidden temporary names of this target start with it
    std::string m_tmp;    // the temporary file's name, once it has one
    struct stat m_old {};
    bool m_exists = false;
    bool m_unnamed = false;
    int m_fd = -1;
};

// The system calls of a save in which file systems differ. Tests put stand-ins here for a file
// system without O_TMPFILE (openUnnamed failing with EOPNOTSUPP) or without modes (fchmod failing
// with ENOSYS, as FUSE's FAT does) or one that does not take an attribute (fsetxattr failing);
// nullptr is the real call.
struct SaveSystemCalls {
    int (*openUnnamed)(const char* folder, int flags, mode_t mode) = nullptr;
    int (*fchmod)(int fd, mode_t mode) = nullptr;
    int (*fsetxattr)(int fd, const char* name, const void* value, size_t size, int flags) = nullptr;
};
SaveSystemCalls& saveSystemCalls();

// Replaces the file at path with bytes, as SafeFileWriter does.
void writeFileAtomically(const std::string& path, std::string_view bytes);

// The start of the hidden temporary names a save of the file named baseName uses: short and of
// fixed length, so that a target name of the longest length a file system allows still saves.
std::string temporaryNamePrefix(const std::string& baseName);

} // namespace velmora
