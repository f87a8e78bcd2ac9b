/*
 * Writes a file whole through a uniquely named temporary file in the target's own folder, then
 * puts it in place with a single rename, so readers see the old content or the new one and never a
 * part. WriteFileSafely first uses lstat to look at what is at the name, opens the folder as a
 * descriptor so every later step acts on that same folder, and creates, fills and renames the
 * temporary file relative to it. Any failure after the temporary file exists removes it again.
 * WriteWholeFile, ReplaceConfirmed and SaveCsvFile are layered on it: SaveCsvFile asks for a path
 * through Prompts, confirms a replacement, then writes.
 */
#include "common/files.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/prompts.h"

namespace {

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Closes a descriptor when it goes out of scope.
struct Fd {
    // -1 means nothing is open, so the destructor closes nothing.
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// write may take fewer bytes than asked, so it loops: 10000 bytes with a first write of 4096 moves
// on with 5904 left. An interrupted call is retried, and a zero return counts as failure so the
// loop cannot spin.
bool WriteAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= n;
    }
    return true;
}

}  // namespace

FileWrite WriteFileSafely(const QString& path, const QByteArray& bytes, bool replace, QString* why, bool durable) {
    auto fail = [&](FileWrite outcome, const QString& reason) {
        if (why) *why = reason;
        return outcome;
    };
    const QFileInfo info(path);
    const QByteArray name = QFile::encodeName(info.fileName());
    // A path ending in '/' has no file name, so it is refused as a folder before anything is
    // touched.
    if (name.isEmpty()) return fail(FileWrite::NotAFile, SystemReason(EISDIR));
    // What is at the name now, not what a link there points to.
    mode_t mode = 0600;
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return fail(FileWrite::NotAFile, SystemReason(EEXIST));
        // An early refusal only; a file made after this check is still caught by the no-replace
        // rename below.
        if (!replace) return fail(FileWrite::Exists, SystemReason(EEXIST));
        if (S_ISREG(st.st_mode)) mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return fail(FileWrite::Failed, SystemReason(errno));
    }
    Fd dir;
    // Every later *at call resolves names against this descriptor, so the temporary file and the
    // target stay in the same folder even if the folder's path changes meanwhile.
    dir.fd = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd < 0) return fail(FileWrite::Failed, SystemReason(errno));
    // A name of its own beside the target, made here and nowhere else.
    QByteArray temporary;
    Fd file;
    // O_EXCL with O_NOFOLLOW never opens anything already there, a link included; a taken name
    // retries with a new random base-36 suffix, up to 100 times, and any other error stops at
    // once.
    for (int attempt = 0; attempt < 100 && file.fd < 0; ++attempt) {
        temporary = '.' + name + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
        file.fd = ::openat(dir.fd, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file.fd < 0 && errno != EEXIST) return fail(FileWrite::Failed, SystemReason(errno));
    }
    if (file.fd < 0) return fail(FileWrite::Failed, SystemReason(EEXIST));
    // The error number is read as the argument before unlinkat runs, so removing the temporary
    // file cannot change the reason reported.
    auto discard = [&](FileWrite outcome, int error) {
        ::unlinkat(dir.fd, temporary.constData(), 0);
        return fail(outcome, SystemReason(error));
    };
    // The mode is set and the content flushed before the rename, so the name never points at a
    // file that is not yet whole on the disk.
    if (::fchmod(file.fd, mode) != 0 || !WriteAll(file.fd, bytes) || (durable && ::fsync(file.fd) != 0))
        return discard(FileWrite::Failed, errno);
    if (replace) {
        // renameat replaces whatever has the name, a file or a link, in one step.
        if (::renameat(dir.fd, temporary.constData(), dir.fd, name.constData()) != 0)
            return discard(FileWrite::Failed, errno);
    } else if (::renameat2(dir.fd, temporary.constData(), dir.fd, name.constData(), RENAME_NOREPLACE) != 0) {
        // Something took the name after the lstat check: the temporary file is dropped and Exists
        // reported.
        if (errno == EEXIST) return discard(FileWrite::Exists, EEXIST);
        // A file system without it: a hard link is made only where no name is.
        if (errno != EINVAL && errno != ENOSYS) return discard(FileWrite::Failed, errno);
        // linkat fails with EEXIST when the name is taken; on success the target and the temporary
        // name share the file, and the temporary name is then removed.
        if (::linkat(dir.fd, temporary.constData(), dir.fd, name.constData(), 0) != 0)
            return discard(errno == EEXIST ? FileWrite::Exists : FileWrite::Failed, errno);
        ::unlinkat(dir.fd, temporary.constData(), 0);
    }
    if (durable) ::fsync(dir.fd);  // the new name survives a power cut
    return FileWrite::Written;
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes) {
    // Replaces and flushes; the reason of a failure is not kept.
    return WriteFileSafely(path, bytes, true) == FileWrite::Written;
}

bool CreatePrivateFile(const QString& path) {
    // Without O_EXCL an existing file would be opened; here an existing one is left untouched and
    // still counts as success, while other failures give false.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno == EEXIST;
    ::close(fd);
    return true;
}

bool PathTaken(const QString& path) {
    struct stat st;
    // lstat rather than stat, so a link to nothing still counts as taken.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool ReplaceConfirmed(Prompts& prompts, const QString& path) {
    // The question is asked only when the name is taken; any answer but Yes refuses.
    return !PathTaken(path) ||
           prompts.Ask(QStringLiteral("Plik ") + path + QStringLiteral(" już istnieje. Kontynuować? "),
                       PromptButtons::YesNo, PromptIcon::Warning) == PromptAnswer::Yes;
}

void SaveCsvFile(Prompts& prompts, const QString& fileName, const QByteArray& bytes) {
    FileDialogSpec request;
    request.title = QStringLiteral("Eksport do CSV");
    request.filter = QStringLiteral("Pliki CSV (*.csv)|*.csv");
    request.defaultExtension = QStringLiteral("csv");
    request.fileName = fileName;
    const QString path = prompts.SaveFileName(request);
    // An empty path is a cancelled dialog: nothing is written and nothing is said.
    if (path.isEmpty() || !ReplaceConfirmed(prompts, path)) return;
    if (!WriteWholeFile(path, bytes))
        prompts.Message(QStringLiteral("Nie mogę zapisać do pliku ") + path + QStringLiteral("."));
}
