#pragma once

#include <QList>
#include <QStringList>

// One step of a page's undo history: shapes that were added (kind 2) or
// erased (kind 3), by key.
struct UndoEntry
{
    enum Kind
    {
        Added = 2,
        Erased = 3,
    };
    int kind = Added;
    QStringList keys;
};

// A page's undo history. index is the newest entry that can be undone, -1
// when there is none; there is no redo, so a new entry drops everything
// after the index.
class UndoStack
{
public:
    void push(int kind, const QStringList& keys);

    int index = -1;
    QList<UndoEntry> entries;
};
