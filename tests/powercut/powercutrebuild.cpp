/*
 * Turns the data folder a killed process left behind into one a power cut could have left. The log
 * is parsed into a list of operations, and its sync records tell which changes had reached the
 * disk. The others are then undone from the latest back: entry changes in a map from names to
 * files, data changes on the bytes of each file. Once the contents are in memory the folder is
 * emptied and written anew. Files are matched to the log by inode number, so this must run on the
 * folder itself, not on a copy, and after the process has ended.
 */
#include "powercutrebuild.h"

#include "powercutlog.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRandomGenerator>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>

namespace Powercut {

QString Rebuilt::text() const
{
    return QStringLiteral("%1 records, %2 syncs; undone: %3 writes, %4 entries; %5 unsynced kept")
        .arg(records)
        .arg(syncs)
        .arg(undoneData)
        .arg(undoneEntries)
        .arg(keptUnsynced);
}

namespace {

// One flat form for the different records, with some fields used twice: a See record keeps its
// inode in 'offset' and its folder flag in 'length', and create and remove records keep the folder
// flag in 'length' too.
struct Op
{
    PowercutKind kind{};
    quint64 seq = 0;
    quint64 file = 0;   // the file written, made, removed or renamed, synced
    quint64 folder = 0; // folder of the entry (the new name's, for a rename)
    quint64 fromFolder = 0;
    quint64 replaced = 0; // rename: the file the new name held
    quint64 offset = 0, oldSize = 0, length = 0, newSize = 0;
    quint64 begin = 0; // sync
    QString name, toName;
    QByteArray bytes; // what a write overwrote, or a truncate cut off
};

// Copied with memcpy because the bytes in the payload need not be aligned for T. The payload must
// hold at least sizeof(T) bytes.
template<typename T>
T fixedPart(const QByteArray &payload)
{
    T value{};
    std::memcpy(&value, payload.constData(), sizeof value);
    return value;
}

QList<Op> readLog(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {}; // cut before the library began: nothing changed
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the power-cut log " + path.toStdString());
    const QByteArray log = file.readAll();
    QList<Op> ops;
    qsizetype at = 0;
    // A record cut short by the kill ends the log: its change never began.
    while (at + qsizetype(sizeof(PowercutRecord)) <= log.size()) {
        PowercutRecord header{};
        std::memcpy(&header, log.constData() + at, sizeof header);
        at += sizeof header;
        if (at + qsizetype(header.length) > log.size())
            break;
        const QByteArray payload = log.mid(at, header.length);
        at += header.length;
        Op op;
        op.kind = PowercutKind(header.kind);
        op.seq = header.seq;
        switch (op.kind) {
        case PowercutSeeKind: {
            const auto see = fixedPart<PowercutSee>(payload);
            op.file = see.file;
            op.offset = see.inode;
            op.length = see.isDir;
            break;
        }
        case PowercutWriteKind: {
            const auto w = fixedPart<PowercutWrite>(payload);
            op.file = w.file;
            op.offset = w.offset;
            op.oldSize = w.oldSize;
            op.length = w.length;
            op.bytes = payload.mid(sizeof w);
            break;
        }
        case PowercutTruncateKind: {
            const auto t = fixedPart<PowercutTruncate>(payload);
            op.file = t.file;
            op.oldSize = t.oldSize;
            op.newSize = t.newSize;
            op.bytes = payload.mid(sizeof t);
            break;
        }
        case PowercutCreateKind:
        case PowercutRemoveKind: {
            const auto e = fixedPart<PowercutEntry>(payload);
            // Both folder fields get the one folder here, so that the test for renames, which asks
            // about two folders, works for these records unchanged.
            op.folder = op.fromFolder = e.folder;
            op.file = e.file;
            op.length = e.isDir;
            op.name = QString::fromUtf8(payload.mid(sizeof e, e.nameLength));
            break;
        }
        case PowercutRenameKind: {
            const auto r = fixedPart<PowercutRename>(payload);
            op.fromFolder = r.fromFolder;
            op.folder = r.toFolder;
            op.file = r.file;
            op.replaced = r.replaced;
            op.name = QString::fromUtf8(payload.mid(sizeof r, r.fromLength));
            op.toName = QString::fromUtf8(payload.mid(sizeof r + r.fromLength, r.toLength));
            break;
        }
        case PowercutSyncKind: {
            const auto s = fixedPart<PowercutSync>(payload);
            op.file = s.file;
            op.begin = s.begin;
            break;
        }
        default:
            throw std::runtime_error("the power-cut log holds an unknown record");
        }
        ops.append(op);
    }
    return ops;
}

bool isData(const Op &op)
{
    return op.kind == PowercutWriteKind || op.kind == PowercutTruncateKind;
}
bool isEntry(const Op &op)
{
    return op.kind == PowercutCreateKind || op.kind == PowercutRemoveKind || op.kind == PowercutRenameKind;
}

void undoData(QByteArray &content, const Op &op)
{
    if (op.kind == PowercutWriteKind) {
        // If no source could be read the content starts out empty; growing it first keeps the copy
        // below within the buffer.
        if (content.size() < qsizetype(op.offset + op.bytes.size()))
            content.resize(qsizetype(op.offset + op.bytes.size()), '\0');
        std::memcpy(content.data() + op.offset, op.bytes.constData(), size_t(op.bytes.size()));
        // A write of 50 at offset 60 into 80 bytes saved 20: they go back to offset 60, and as 110
        // is above 80 the file is cut to 80 again. A write that stayed within the old size did not
        // change it.
        if (op.offset + op.length > op.oldSize)
            content.resize(qsizetype(op.oldSize), '\0');
    } else if (op.newSize < op.oldSize) {
        // For a cut from 100 to 40 the file grows back to 100 and the 60 saved bytes return to
        // offset 40. In the other branch the file had grown, so cutting it to the old size is
        // enough.
        content.resize(qsizetype(op.oldSize), '\0');
        std::memcpy(content.data() + op.newSize, op.bytes.constData(), size_t(op.bytes.size()));
    } else {
        content.resize(qsizetype(op.oldSize));
    }
}

struct Entry
{
    quint64 file = 0; // 0: a file the run never touched, read from 'source'
    bool isDir = false;
    QString source;
};

} // namespace

Rebuilt rebuild(const QString &dataDir, const QString &logDir, Mode mode, quint32 seed)
{
    const QList<Op> ops = readLog(logDir + QStringLiteral("/log"));
    Rebuilt result;
    result.records = int(ops.size());

    // Which file number each inode has at the end, and what is on the disk.
    QHash<quint64, quint64> fileOfInode;
    QHash<quint64, bool> isDirFile;
    QHash<quint64, quint64> durableBefore;
    for (const Op &op : ops) {
        if (op.kind == PowercutSeeKind) {
            // A later record replaces an earlier one for the same inode, so an inode used twice
            // leads to the file that held it last, which is the one found in the folder now.
            fileOfInode.insert(op.offset, op.file);
            isDirFile.insert(op.file, op.length != 0);
        } else if (op.kind == PowercutSyncKind) {
            // The maximum is needed because syncs can overlap: one that began earlier may be
            // logged later, and must not lower the border.
            durableBefore[op.file] = std::max(durableBefore.value(op.file), op.begin);
            ++result.syncs;
        }
    }
    const quint64 lastSeq = ops.isEmpty() ? 0 : ops.constLast().seq;
    // The upper bound is exclusive. With a last record of 10 the draw is from 1 to 11: 1 keeps
    // nothing beyond the synced changes, 11 keeps everything. The same seed gives the same cut
    // again. In other modes 0 keeps nothing extra.
    const quint64 keptBefore =
        mode == Mode::PrefixKept ? quint64(QRandomGenerator(seed).bounded(qint64(1), qint64(lastSeq + 2))) : 0;
    const auto durable = [&](const Op &op) {
        if (isData(op))
            return op.seq < durableBefore.value(op.file);
        // An entry belongs to its folder, so syncing the file alone does not save its name. A
        // rename needs both folders synced after it.
        return op.seq < durableBefore.value(op.folder) && op.seq < durableBefore.value(op.fromFolder);
    };
    // Counts as a side effect, so it must be asked once per operation; the loop below does so.
    const auto kept = [&](const Op &op) {
        if (durable(op))
            return true;
        if (op.seq < keptBefore) {
            ++result.keptUnsynced;
            return true;
        }
        return false;
    };

    // The folder as the kill left it.
    QMap<QString, Entry> names;
    QHash<quint64, QString> sourceOf;
    QDirIterator it(dataDir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st
        {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        Entry entry;
        entry.isDir = S_ISDIR(st.st_mode);
        // Files the log never mentions get 0 here and are carried over with the content they have.
        entry.file = fileOfInode.value(quint64(st.st_ino));
        entry.source = path;
        if (entry.file)
            sourceOf.insert(entry.file, path);
        names.insert(QDir(dataDir).relativeFilePath(path), entry);
    }

    // Entries: every change not kept is undone, the latest first.
    QHash<quint64, QList<const Op *>> undoneOf;
    // Going backwards matters because each undo expects the names as they stood right after its
    // own change. Data changes are only collected here, by file number, since the file's name may
    // still change; collecting them in this order leaves them latest first.
    for (auto op = ops.crbegin(); op != ops.crend(); ++op) {
        if (isData(*op)) {
            if (!kept(*op))
                undoneOf[op->file].append(&*op);
            continue;
        }
        if (!isEntry(*op) || kept(*op))
            continue;
        ++result.undoneEntries;
        const auto entryFor = [&](quint64 file) { return Entry{file, isDirFile.value(file), sourceOf.value(file)}; };
        switch (op->kind) {
        case PowercutCreateKind:
            names.remove(op->name);
            break;
        case PowercutRemoveKind:
            names.insert(op->name, entryFor(op->file));
            break;
        default: // rename
            // If file 5 was renamed from "a.tmp" over "a", which held file 3, undoing it gives
            // "a.tmp" back to 5 and "a" back to 3.
            names.insert(op->name, entryFor(op->file));
            if (op->replaced)
                names.insert(op->toName, entryFor(op->replaced));
            else
                names.remove(op->toName);
        }
    }

    // Contents: each file's own writes not kept are undone, the latest first.
    QHash<quint64, QByteArray> contents;
    const auto contentOf = [&](const Entry &entry) -> QByteArray {
        // Two names of one file share its number, so the undone content is kept and its changes
        // are neither applied nor counted twice.
        if (entry.file && contents.contains(entry.file))
            return contents.value(entry.file);
        QString source = entry.source;
        // A file with no name left in the folder is read from the copy the library made before its
        // last name went away.
        if (source.isEmpty() || (entry.file && !sourceOf.contains(entry.file)))
            source = logDir + QStringLiteral("/copy-%1").arg(entry.file);
        QFile file(source);
        QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        for (const Op *op : undoneOf.value(entry.file)) {
            undoData(content, *op);
            ++result.undoneData;
        }
        if (entry.file)
            contents.insert(entry.file, content);
        return content;
    };
    // Filled completely before the folder is removed below, since the sources are read from that
    // same folder.
    QMap<QString, QByteArray> files;
    QStringList folders;
    for (auto entry = names.cbegin(); entry != names.cend(); ++entry) {
        if (entry->isDir)
            folders.append(entry.key());
        else
            files.insert(entry.key(), contentOf(*entry));
    }

    // The folder written again from scratch.
    QDir dir(dataDir);
    if (!dir.removeRecursively() || !QDir().mkpath(dataDir))
        throw std::runtime_error("cannot empty the data folder " + dataDir.toStdString());
    for (const QString &folder : std::as_const(folders))
        QDir(dataDir).mkpath(folder);
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        QFile out(dir.filePath(file.key()));
        // A file can be kept while the entry of the folder holding it was undone, so the folder is
        // made here if it is missing.
        QDir().mkpath(QFileInfo(out.fileName()).absolutePath());
        if (!out.open(QIODevice::WriteOnly) || out.write(file.value()) != file.value().size())
            throw std::runtime_error("cannot write " + out.fileName().toStdString());
        // The log holds no permissions, so the files get owner read and write whatever they had
        // before.
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return result;
}

} // namespace Powercut
