/*
 * Open reads the whole working file into memory, and reads are answered from that copy with zero
 * bytes beyond its end. Each write goes to the file with pwrite before the same bytes are copied
 * into memory. Every read and write moves the single position, which the Next variants start from.
 * The free functions choose the working file's directory and word a failed save for the user.
 */
#include "image/workimage.h"

#include <QStorageInfo>

#include "image/fields.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/text.h"
#include "image/layout.h"

namespace {
// Writes never reach past what a database file can hold; a stray offset is
// refused instead of growing the working file.
constexpr qint64 kWriteLimit = layout::kDatabaseFileSize + 2000;
}  // namespace

WorkImage::~WorkImage() { Close(); }

bool WorkImage::Open(const QString& path) {
    // Close first drops any earlier descriptor and its copy, so a second Open never keeps the old
    // file's descriptor or bytes.
    Close();
    path_ = path;
    pos_ = 0;
    failed_ = false;
    const QByteArray native = QFile::encodeName(path);
    // The image holds the cashiers' passwords: a link planted at its name is
    // never followed, and nothing but a regular file of its own is taken.
    fd_ = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        failed_ = true;
        return false;
    }
    struct stat st {};
    // A directory, device or FIFO at the path is refused; fstat on the open descriptor checks the
    // very file that was opened.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        Close();
        failed_ = true;
        return false;
    }
    // A file that was just created is empty, so st_size is 0 and the loop below does not run.
    data_.resize(st.st_size);
    qint64 done = 0;
    while (done < st.st_size) {
        // pread is retried on EINTR; a zero return before st_size bytes have arrived means the
        // file got shorter since fstat, and it fails the open just like an error.
        const ssize_t r = ::pread(fd_, data_.data() + done, st.st_size - done, done);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            Close();
            failed_ = true;
            return false;
        }
        done += r;
    }
    return true;
}

void WorkImage::Close() {
    // Leaves failed_ and path_ as they are; only Open resets the failed state.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    data_.clear();
}

uint8_t WorkImage::ReadByteAt(qint64 offset) {
    pos_ = offset;
    return ReadNextByte();
}

uint8_t WorkImage::ReadNextByte() {
    // Outside the copy the byte reads as zero, but the position still advances, so a following
    // Next read continues one past it.
    const uint8_t v = (pos_ >= 0 && pos_ < data_.size()) ? uint8_t(data_[pos_]) : 0;
    ++pos_;
    return v;
}

QByteArray WorkImage::ReadBytesAt(qint64 offset, int n) {
    pos_ = offset;
    return ReadNextBytes(n);
}

QByteArray WorkImage::ReadNextBytes(int n) {
    // A negative count reads nothing and leaves the position where it was.
    n = qMax(n, 0);
    if (pos_ >= 0 && pos_ + n <= data_.size()) {
        // Wholly inside: one copy, nothing filled first.
        QByteArray out(data_.constData() + pos_, n);
        pos_ += n;
        return out;
    }
    QByteArray out(n, '\0');
    // One copy of the part that lies inside the image; the rest stays zero.
    const qint64 from = qMax<qint64>(pos_, 0), to = qMin<qint64>(pos_ + n, data_.size());
    // With a 10-byte image, position 8 and n 4: from is 8 and to is 10, so two bytes land in
    // out[0..1], out[2..3] stay zero, and the position becomes 12.
    if (from < to) std::memcpy(out.data() + (from - pos_), data_.constData() + from, size_t(to - from));
    pos_ += n;
    return out;
}

QString WorkImage::ReadTextAt(qint64 offset, int n) {
    pos_ = offset;
    return ReadNextText(n);
}

QString WorkImage::ReadNextText(int n) {
    const QByteArray raw = ReadNextBytes(n);
    return FromCp1250Field(raw.constData(), raw.size());
}

uint16_t WorkImage::ReadWordAt(qint64 offset) {
    const QByteArray b = ReadBytesAt(offset, 2);
    return Word(b.constData());
}

uint32_t WorkImage::ReadLongAt(qint64 offset) {
    const QByteArray b = ReadBytesAt(offset, 4);
    return Long(b.constData());
}

bool WorkImage::Write(qint64 offset, const char* bytes, qint64 n) {
    // The position moves past the intended bytes before any check, so a refused or failed write
    // still moves the next write's start.
    pos_ = offset + n;
    if (!Usable()) return false;
    // Refuses negative offsets and any range ending past kWriteLimit.
    if (offset < 0 || offset + n > kWriteLimit) return false;
    if (n == 0) return true;
    qint64 done = 0;
    while (done < n) {
        const ssize_t w = ::pwrite(fd_, bytes + done, n - done, offset + done);
        if (w < 0 && errno == EINTR) continue;
        // A zero or failed pwrite marks the image failed, so later writes are refused by Usable;
        // the memory copy is not updated, though some bytes may already be in the file.
        if (w <= 0) {
            failed_ = true;
            return false;
        }
        done += w;
    }
    // Writing past the end grows the copy and fills any gap between the old end and the offset
    // with zeros, as the file reads such a gap.
    if (offset + n > data_.size()) data_.resize(offset + n, '\0');
    std::memcpy(data_.data() + offset, bytes, n);
    return true;
}

bool WorkImage::WriteByteAt(qint64 offset, uint8_t value) {
    const char c = char(value);
    return Write(offset, &c, 1);
}

bool WorkImage::WriteNextByte(uint8_t value) { return WriteByteAt(pos_, value); }

bool WorkImage::WriteBytesAt(qint64 offset, const QByteArray& bytes) {
    return Write(offset, bytes.constData(), bytes.size());
}

bool WorkImage::WriteNextBytes(const QByteArray& bytes) { return WriteBytesAt(pos_, bytes); }

bool WorkImage::WriteWordAt(qint64 offset, uint16_t value) {
    // Low byte first, matching the little-endian reads.
    const char b[2] = {char(value & 0xFF), char(value >> 8)};
    return Write(offset, b, 2);
}

bool WorkImage::WriteLongAt(qint64 offset, uint32_t value) {
    const char b[4] = {char(value & 0xFF), char((value >> 8) & 0xFF), char((value >> 16) & 0xFF),
                       char(value >> 24)};
    return Write(offset, b, 4);
}

bool WorkImage::WriteTextAt(qint64 offset, const QString& text, int limit) {
    QByteArray bytes = ToCp1250(text);
    // A negative limit, the default -1, writes the whole converted text.
    if (limit >= 0 && bytes.size() > limit) bytes.truncate(limit);
    return WriteBytesAt(offset, bytes);
}

bool WorkImage::WritePaddedTextAt(qint64 offset, const QString& text, uint8_t pad, int width) {
    QByteArray bytes = ToCp1250(text);
    if (bytes.size() > width) bytes.truncate(width);
    if (bytes.size() < width) bytes.append(width - bytes.size(), char(pad));
    return WriteBytesAt(offset, bytes);
}

bool WorkImage::WritePaddedText(const QString& text, uint8_t pad, int width) {
    return WritePaddedTextAt(pos_, text, pad, width);
}

bool WorkImage::ClearBytes(qint64 offset, int count) {
    // A negative count becomes an empty write, which returns true without touching the file when
    // the image is usable and the offset is in range.
    return WriteBytesAt(offset, QByteArray(qMax(count, 0), '\0'));
}

QString TemporaryDirectory() {
    const QByteArray temp = qgetenv("TEMP");
    if (!temp.isEmpty()) {
        const QString dir = QFile::decodeName(temp);
        if (QFileInfo(dir).isDir()) return QDir::cleanPath(dir);
    }
    // mkpath also succeeds for an existing directory, so that one too is narrowed to 0700; when
    // mkpath fails the path is still returned, and opening the image there fails later.
    const QString fallback = QDir::homePath() + QStringLiteral("/Tuvo_Tmp");
    // The user's own: nobody else may list it or plant names in it.
    if (QDir().mkpath(fallback)) ::chmod(QFile::encodeName(fallback).constData(), 0700);
    return fallback;
}

QString WorkingImagePath() { return TemporaryDirectory() + QStringLiteral("/BDTemp.bdt"); }

QString WriteProblem(const QString& directory, qint64 needed, const QString& systemReason) {
    const QStorageInfo disk(directory);
    // The checks run in this order: too little free space, then no write permission, then the
    // system's own message. Free space counts only when QStorageInfo could read the volume.
    if (disk.isValid() && disk.bytesAvailable() < needed) return QStringLiteral("brak miejsca na dysku");
    if (!QFileInfo(directory).isWritable()) return QStringLiteral("brak uprawnień do zapisu w tym folderze");
    // Qt's "unknown error" says nothing about where to look.
    if (systemReason.isEmpty() || systemReason.contains(QStringLiteral("Unknown"), Qt::CaseInsensitive) ||
        systemReason.contains(QStringLiteral("Nieznany"), Qt::CaseInsensitive))
        return QStringLiteral("nie można zapisać pliku w tym folderze");
    // A specific system reason passes through unchanged.
    return systemReason;
}
