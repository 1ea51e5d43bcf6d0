/*
 * Appends one undo step after cutting the list back to index.
 */
#include "UndoStack.h"

void UndoStack::push(int kind, const QStringList& keys)
{
    // With index 1 and four entries the last two go; with index -1 the list is emptied.
    while (entries.size() > index + 1)
        entries.removeLast();
    entries.append(UndoEntry{kind, keys});
    index = entries.size() - 1;
}
