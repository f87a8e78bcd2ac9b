/*
 * Reads and writes .zkf files as byte images of kDatabaseFileSize bytes. ReadDatabaseFile checks
 * the size, converts version 1 files with ConvertVersion1 and tells service files by their tag.
 * ReplaceWorkingImage puts the result into the working image file, and WriteDatabaseFile writes
 * the image back with the version 2 magic or the service tag. Both write paths keep whatever the
 * target already holds past the image.
 */
#include "shell/databasefile.h"

#include <QFile>
#include <QFileInfo>
#include <QFileInfo>
#include "common/files.h"

#include "image/layout.h"
#include "image/workimage.h"

using namespace layout;

QByteArray ConvertVersion1(const QByteArray& file) {
    // A zero byte (the goods unit) after each of the 2000 goods records of 67
    // bytes; everything behind the goods table moves up by 2000 bytes. What moves
    // past 204999 holds no table and is dropped.
    QByteArray out;
    // Each goods record grows by one byte, so a full input comes out kGoods.count bytes longer
    // before truncation.
    out.reserve(kDatabaseFileSize + 2000);
    out.append(file.left(kGoods.First()));
    for (int n = 0; n < kGoods.count; ++n) {
        out.append(file.mid(kGoods.First() + 67 * n, 67));
        out.append('\0');
    }
    // With kDatabaseFileSize as the length, mid takes everything up to the end of the input.
    out.append(file.mid(kGoods.First() + 67 * kGoods.count, kDatabaseFileSize));
    out.truncate(kDatabaseFileSize);
    return out;
}

LoadedDatabase ReadDatabaseFile(const QString& path, QString* error) {
    LoadedDatabase db;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Nie mogę odczytać pliku ") + path + QStringLiteral(".");
        return db;
    }
    // At most kDatabaseFileSize bytes are read; a longer file still opens, and its extra bytes are
    // ignored here.
    const QByteArray bytes = f.read(kDatabaseFileSize);
    if (f.error() != QFileDevice::NoError) {
        *error = QStringLiteral("Nie mogę odczytać pliku ") + path + QStringLiteral(".");
        return db;
    }
    if (bytes.size() < kDatabaseFileSize) {
        *error = QStringLiteral("Plik ") + path +
                 QStringLiteral(" nie jest plikiem bazy danych Zelk Tuvo: ma %1 bajtów zamiast %2.")
                     .arg(bytes.size())
                     .arg(kDatabaseFileSize);
        return db;
    }
    error->clear();
    db.version1 = bytes.startsWith(kMagicV1);
    db.image = db.version1 ? ConvertVersion1(bytes) : bytes;
    // The tag is checked on the converted image, after the version 1 test.
    db.service = db.image.startsWith(kServiceDatabaseTag);
    return db;
}

bool ReplaceWorkingImage(WorkImage& image, const QString& path, const QByteArray& head) {
    QByteArray tail;
    QFile old(path);
    // The old tail is kept only when the file is longer than head; if the file cannot be opened,
    // head alone is written.
    if (old.open(QIODevice::ReadOnly) && old.size() > head.size()) {
        old.seek(head.size());
        tail = old.readAll();
    }
    if (!WriteWholeFile(path, head + tail)) return false;
    // The stream is reopened only after the write has succeeded.
    return image.Open(path);
}

SaveResult WriteDatabaseFile(WorkImage& image, const QString& path, bool replace, bool service) {
    // The tag is padded with spaces to kMagicSize so that the image bytes after it keep their
    // offsets.
    QByteArray content = service ? QByteArray(kServiceDatabaseTag).leftJustified(kMagicSize, ' ')
                                 : QByteArray(kMagicV2, kMagicSize);
    content.append(image.ReadBytesAt(kMagicSize, kDatabaseFileSize - kMagicSize));
    image.Seek(0);
    QByteArray tail;
    QFile old(path);
    // Only a regular file's tail is carried over; nothing else is read from there.
    if (QFileInfo(path).isFile() && !QFileInfo(path).isSymLink()) {
        // A regular file that cannot be read is not written over, since its tail would be lost.
        if (!old.open(QIODevice::ReadOnly)) return SaveResult::TargetUnusable;
        if (old.size() > kDatabaseFileSize) {
            old.seek(kDatabaseFileSize);
            tail = old.readAll();
        }
    }
    switch (WriteFileSafely(path, content + tail, replace)) {
        case FileWrite::Written: return SaveResult::Saved;
        case FileWrite::NotAFile:
        // A target that is not a regular file and one that already exists both map to
        // TargetUnusable; only Failed counts as a write error.
        case FileWrite::Exists: return SaveResult::TargetUnusable;
        case FileWrite::Failed: break;
    }
    return SaveResult::WriteFailed;
}
