/*
 * Plays the user's part on the side panel's document list and says what changes there and on the
 * board. Commands reach the list widget and its rows directly, while their outcome shows up
 * separately through a 100 ms poll. Each poll compares the list with the rows remembered from the
 * last one, then does the same for the board's page.
 */
#include "meetingclientdocs.h"

#include "QDrawFrame.h"
#include "QDrawView.h"
#include "collab/DocListWidget.h"
#include "collab/docListItem.h"
#include "gui/QMessageBoxEx.h"
#include "meeting/IxoMeeting.h"
#include "meeting/dataareawidget.h"
#include "meeting/menuArea.h"
#include "tlui/tllistwidget.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

MeetingClientDocuments::MeetingClientDocuments(Say say, IxoMeeting* window)
    : m_say(std::move(say)), m_window(window)
{
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this] { report(); });
    poll->start(100);
}

bool MeetingClientDocuments::command(const QString& line)
{
    const QString word = line.section(QLatin1Char(' '), 0, 0);
    // Takes everything after the first space, so a path with spaces stays whole.
    const QString argument = line.section(QLatin1Char(' '), 1).trimmed();
    DocListWidget* docs = m_window->getMenuArea()->getDocListWidget();
    if (word == QLatin1String("upload")) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(argument)});
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Called through QObject, where event() is public; QWidget makes it protected. The virtual
        // call still lands in the list widget.
        static_cast<QObject*>(docs)->event(&drop);
        return true;
    }
    docListItem* row = docs->item(argument.toInt());
    if (word == QLatin1String("open")) {
        // A missing row is still a recognised command, so the answer is true and nothing is
        // opened.
        if (row)
            row->openClicked();
        return true;
    }
    if (word == QLatin1String("delete")) {
        if (!row)
            return true;
        // The question is answered as soon as it shows.
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBoxEx*>(QApplication::activeModalWidget()))
                box->onClickSure(false);
        });
        // The answer is queued before this call because a modal question would keep the call from
        // returning until it is answered.
        row->deleteClicked();
        return true;
    }
    return false;
}

void MeetingClientDocuments::report()
{
    TLListWidget* list = m_window->getMenuArea()->getDocListWidget()->list();
    QHash<int, int> rows;
    for (int i = 0; i < list->count(); ++i) {
        auto* row = qobject_cast<docListItem*>(list->item(i));
        if (!row || row->fileId() <= 0)
            continue;
        rows.insert(row->fileId(), row->pageCount());
        // The default of -1 matches no real page count, so a new row with 0 pages is still said.
        if (m_rows.value(row->fileId(), -1) != row->pageCount())
            m_say(QStringLiteral("doc %1 %2 %3").arg(row->fileId()).arg(row->pageCount()).arg(row->fileName()));
    }
    for (auto it = m_rows.constBegin(); it != m_rows.constEnd(); ++it)
        if (!rows.contains(it.key()))
            m_say(QStringLiteral("docgone %1").arg(it.key()));
    m_rows = rows;

    auto* frame = static_cast<QDrawFrame*>(m_window->getDataAreaWidget()->getWhiteBroad());
    if (!frame)
        return;
    QDrawView* canvas = frame->canvas();
    const int file = canvas->CurrentDocument();
    const int page = canvas->CurrentPage();
    QString shown;
    if (file != 0 && !canvas->noticeShown() && !canvas->GetPageFile(file, page).isEmpty())
        shown = QStringLiteral("boardpage %1 %2").arg(file).arg(page);
    if (!shown.isEmpty() && shown != m_boardPage)
        m_say(shown);
    // Stored even when empty: if page 3 of file 7 gives way to a notice and then returns,
    // "boardpage 7 3" is said again.
    m_boardPage = shown;
}
