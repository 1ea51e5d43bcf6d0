#pragma once

// The documents of a meetingclient: files dropped on the side panel's
// document list for upload, documents opened and deleted from the list, and
// reports of the list's rows and of the board's page.
//
// Input:  "upload PATH" (the file is dropped on the document list),
//         "open ID" (the row's open button), "delete ID" (the row's delete
//         button, the question answered yes).
// Output: "doc ID PAGES NAME" when the list gains a document row (or its
//         page count changes), "docgone ID" when a row leaves,
//         "boardpage FILE PAGE" when the board shows a document page whose
//         file has arrived.

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class IxoMeeting;

class MeetingClientDocuments : public QObject
{
public:
    using Say = std::function<void(const QString&)>;
    MeetingClientDocuments(Say say, IxoMeeting* window);

    // Handles a command line; false when it is none of the documents'.
    bool command(const QString& line);

private:
    void report();

    Say m_say;
    IxoMeeting* m_window;
    QHash<int, int> m_rows; // file id -> page count reported
    QString m_boardPage;
};
