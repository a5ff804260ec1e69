#include "fileio/SmallFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bp::fileio {

SmallFile ReadSmallFile(const std::string& path, size_t maxBytes) {
    SmallFile file;
    // Without O_NONBLOCK, opening a pipe waits for a writer that may never come. The type is taken
    // from the opened file itself, so it cannot change between the look and the read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        file.Missing = errno == ENOENT;
        file.Problem =
            file.Missing ? "does not exist" : std::string("cannot be opened: ") + std::strerror(errno);
        return file;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        file.Problem = std::string("cannot be read: ") + std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        file.Problem = S_ISDIR(status.st_mode) ? "is a directory, not a file"
                                               : "is not a regular file (a device or a pipe)";
    } else if (size_t(status.st_size) > maxBytes) {
        file.Problem = "is larger than " + std::to_string(maxBytes) + " bytes";
    } else {
        // One byte past its size (and at most past the cap), in case the file grew since.
        file.Text.resize(size_t(status.st_size) + 1);
        size_t got = 0;
        while (got < file.Text.size()) {
            const ssize_t n = ::read(fd, file.Text.data() + got, file.Text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                file.Problem = std::string("cannot be read: ") + std::strerror(errno);
                break;
            }
            if (n == 0) break;
            got += size_t(n);
            if (got == file.Text.size() && got <= maxBytes) file.Text.resize(std::min(2 * got, maxBytes + 1));
        }
        file.Text.resize(got);
        if (file.Problem.empty() && got > maxBytes)
            file.Problem = "is larger than " + std::to_string(maxBytes) + " bytes";
    }
    ::close(fd);
    if (!file.Problem.empty()) file.Text.clear();
    return file;
}

} // namespace bp::fileio
