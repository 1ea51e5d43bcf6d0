#pragma once

#include <QHash>
#include <QString>

#include <list>

// The order in which one page's shapes last arrived (received, drawn, or
// sent again after a change), the hidden shapes (erased, undone, removed by
// their author) apart from the shown ones. A full page gives way in this
// order: hidden shapes first, then the oldest shown one. The server keeps
// shapes in the order of their last arrival and drops removed ones, which is
// what a late joiner gets; a client that was there all along then keeps the
// same newest shapes as one that joins late.
class ShapeArrivals
{
public:
    // The shape arrived (again): it goes to the end of its list.
    void arrived(const QString& key, bool shown);
    // The shape was shown or hidden; it changes lists only when that changes.
    void setShown(const QString& key, bool shown);
    void remove(const QString& key);
    // The shape to give way first; empty when the page has none.
    QString first() const;
    int size() const { return m_index.size(); }

private:
    using List = std::list<QString>;
    struct Entry
    {
        bool shown = true;
        List::iterator at;
    };

    List& listOf(bool shown) { return shown ? m_shown : m_hidden; }

    List m_shown;
    List m_hidden;
    QHash<QString, Entry> m_index;
};
