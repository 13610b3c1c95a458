// The records of the power-cut log, shared by the preloaded library
// (powercut.c) and the rebuild (powercutrebuild.cpp). Each record is a
// header followed by its fixed part and then its bytes (a name, or the
// bytes a change would undo).
#pragma once
#include <stdint.h>

enum PowercutKind {
    PowercutSeeKind = 1,      // a file number given to a file (PowercutSee)
    PowercutWriteKind = 2,    // PowercutWrite, then the bytes it overwrites
    PowercutTruncateKind = 3, // PowercutTruncate, then the bytes it cuts off
    PowercutCreateKind = 4,   // PowercutEntry, then the name
    PowercutRemoveKind = 5,   // PowercutEntry, then the name
    PowercutRenameKind = 6,   // PowercutRename, then both names
    PowercutSyncKind = 7,     // PowercutSync
};

struct PowercutRecord
{
    uint32_t kind;
    uint32_t length; // of what follows the header
    uint64_t seq;    // order of the records, from 1
};

struct PowercutSee
{
    uint64_t file;
    uint64_t inode;
    uint32_t isDir;
    uint32_t unused;
};

struct PowercutWrite
{
    uint64_t file;
    uint64_t offset;
    uint64_t oldSize;
    uint64_t length;
};

struct PowercutTruncate
{
    uint64_t file;
    uint64_t oldSize;
    uint64_t newSize;
};

// Names are paths below the data folder.
struct PowercutEntry
{
    uint64_t folder;
    uint64_t unused;
    uint64_t file;
    uint64_t unused2;
    uint32_t isDir;
    uint32_t nameLength;
    uint64_t unused3;
};

struct PowercutRename
{
    uint64_t fromFolder;
    uint64_t toFolder;
    uint64_t file;
    uint64_t replaced; // the file the new name held before, 0 for none
    uint32_t fromLength;
    uint32_t toLength;
};

// What was recorded for 'file' (a file or a folder) before record 'begin'
// is on the disk.
struct PowercutSync
{
    uint64_t file;
    uint64_t begin;
};
