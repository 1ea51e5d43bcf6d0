/*
 * Lists the meeting's documents, with the whiteboard as file id 0, and handles opening, deleting
 * and uploading them. m_items finds a row by file id, or by request number while its upload runs,
 * and m_list shows the same rows. onDocsChange() adds, updates and removes rows, while
 * onPageChange() tracks the current document and page. The chairman and the holder of the control
 * right may delete and upload; the right is applied again when either role changes. Local
 * deletions and page moves go out as signals of the main window.
 */
#include "DocListWidget.h"

#include "AppAccessors.h"
#include "FeatureSwitches.h"
#include "ScaleFactor.h"
#include "UserProperties.h"
#include "collab/DocumentRules.h"
#include "collab/audioDialog.h"
#include "collab/docListItem.h"
#include "gui/BubbleWidget.h"
#include "gui/LngTexts.h"
#include "gui/QMessageBoxEx.h"
#include "meeting/IxoMeeting.h"
#include "tlui/stylelookup.h"
#include "tlui/tllistwidget.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

namespace {

const QColor kBackground(231, 238, 244);

// A user with the document right gets 20 units less text width, in rows that are also set
// deletable.
int textWidth(bool right)
{
    return scaledPixels(right ? 160 : 180);
}

bool localUserExists()
{
    return !getUserById(getMyUserId()).isNull();
}

} // namespace

bool DocListWidget::hasDocumentRight()
{
    const SharedRef<CUser> self = getSelfUser();
    return isChairman(self) || getControlStatus(self) == ControlStatus::InControl;
}

DocListWidget::DocListWidget(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(kBackground)),
      m_list(new TLListWidget(this, listWidgetStyle(QStringLiteral("#general.listwidget"))))
{
    m_list->setItemTextWidth(textWidth(localUserExists() && hasDocumentRight()));
    m_list->setListWidgetStyle(scaledListWidgetStyle(QStringLiteral("#general.listwidget")));
    connect(m_list, &TLListWidget::itemDoubleClicked, this, &DocListWidget::itemDoubleClicked);
    // The whiteboard enters through the same path as a shared document. Its row must exist before
    // the page change, which looks it up.
    MeetingFile board(0);
    board.pagecount = 1;
    board.filename = LngTexts::lng_dataarea_whiteboard;
    onDocsChange(false, board);
    onPageChange(0, 1, 0);
    setAcceptDrops(true);
    m_list->setToolTip(LngTexts::lng_opendocument_tip);
}

// ---- rows

docListItem* DocListWidget::addRow(const MeetingFile& file)
{
    auto* row = new docListItem(file.fileid, file.pagecount, 1, file.url, file.filename, m_list);
    connect(row, &docListItem::deleteItem, this, &DocListWidget::onDeleteItem);
    m_items.insert(file.fileid, row);
    // Names come from other attendees: shown as plain text only.
    row->setToolTip(DocumentRules::plainShown(file.filename));
    row->setFromMeetingFile(file);
    m_list->addItem(row);
    m_list->setVerticalScrollPercent(100);
    return row;
}

void DocListWidget::onDocsChange(bool isDel, MeetingFile mtfile)
{
    // Null for an unknown id: a removal then does nothing, and an addition makes a new row.
    docListItem* row = m_items.value(mtfile.fileid);
    if (isDel) {
        if (!row)
            return;
        m_list->removeItem(row);
        m_items.remove(mtfile.fileid);
        // Deletion waits for the event loop, so a handler still working with this row, such as
        // onDeleteItem(), can finish.
        row->deleteLater();
        return;
    }
    if (row) {
        row->setFromMeetingFile(mtfile);
        return;
    }
    row = addRow(mtfile);
    if (localUserExists())
        row->setDeletable(hasDocumentRight());
    // A page change may come before its document. If file 7, page 3 was announced first,
    // onPageChange() stored both without a row, and this applies them now. The whiteboard on page
    // 1 needs no such repeat.
    if (mtfile.fileid == m_currentFileId && (mtfile.fileid != 0 || m_currentPage > 1))
        onPageChange(m_currentFileId, m_currentPage, 0);
}

void DocListWidget::onPageChange(int fileId, int page, int)
{
    if (!isFeatureSwitch02())
        return;
    // Stored before the row lookup, so that onDocsChange() can catch up when the row arrives
    // later.
    m_currentFileId = fileId;
    m_currentPage = page;
    docListItem* row = m_items.value(fileId);
    if (!row)
        return;
    row->setCurrentPage(page);
    // A page turn within the checked document ends here; the tab name and the old row's mark
    // change only with the document.
    if (m_checkedFileId == fileId)
        return;
    if (IxoMeeting* window = getMainWindow())
        emit window->changeTabName(row->fileName());
    if (docListItem* before = m_items.value(m_checkedFileId))
        before->setCurrent(false);
    m_checkedFileId = fileId;
}

// ---- rights

void DocListWidget::applyRight(bool right, bool checkUser)
{
    // With checkUser set and no local user, the rows keep their state, but the text width below
    // still follows the right.
    if (!checkUser || !getSelfUser().isNull()) {
        for (docListItem* row : qAsConst(m_items))
            row->setDeletable(right);
    }
    m_list->setItemTextWidth(textWidth(right));
}

void DocListWidget::OnHostChange(int userID, int status)
{
    if (userID != getMyUserId())
        return;
    // A chairman who loses control keeps the right.
    applyRight(status == ControlStatus::InControl || isChairman(getSelfUser()), true);
}

void DocListWidget::OnChairManChange(int oldChairman, int newChairman)
{
    const int me = getMyUserId();
    if (me != oldChairman && me != newChairman)
        return;
    // The new chairman is known from the ids passed in, not from the user's role. A former
    // chairman keeps the right only while still in control.
    applyRight(me == newChairman || getControlStatus(getSelfUser()) == 1, false);
}

// ---- opening and keys

void DocListWidget::itemDoubleClicked(TLListWidgetItem* item)
{
    auto* row = qobject_cast<docListItem*>(item);
    if (row && localUserExists())
        row->openClicked();
}

void DocListWidget::keyReleaseEvent(QKeyEvent* e)
{
    int step = 0;
    if (e->key() == Qt::Key_Up || e->key() == Qt::Key_PageUp)
        step = -1;
    else if (e->key() == Qt::Key_Down || e->key() == Qt::Key_PageDown)
        step = 1;
    docListItem* current = m_items.value(m_currentFileId);
    if (step == 0 || !current)
        return;
    // Steps from the current document's row, not from a selection, and opens the neighbour as a
    // double click would.
    if (TLListWidgetItem* neighbour = m_list->item(m_list->indexOf(current) + step))
        itemDoubleClicked(neighbour);
}

// ---- deleting

void DocListWidget::onDeleteItem(docListItem* item)
{
    // A row already taken out of m_items, or replaced under its id, may still send this signal
    // until it is deleted; it is ignored.
    if (!item || m_items.value(item->fileId()) != item)
        return;
    QMessageBoxEx box(this, LngTexts::lng_ixomeeting_msgbox_surebtn, LngTexts::lng_ixomeeting_msgbox_canncelbtn);
    box.setBoxSize(300, 180);
    box.setTitleBackground(Qt::white);
    // The name is another attendee's text: it may not format the question.
    box.setText(DocumentRules::plainShown(
        QString(LngTexts::lng_deletedocument_hint).replace(QLatin1String("%1"), item->fileName())));
    box.setModal(true);
    if (box.exec() != 1)
        return;
    // The row may have gone while the question was open.
    if (m_items.value(item->fileId()) != item)
        return;
    IxoMeeting* window = getMainWindow();
    if (window)
        window->deleteDocument(item->fileId());
    // Comes before the removal signal below, because the neighbour is found from this row's place
    // in the list.
    if (item->fileId() >= 0 && item->isCurrent())
        moveCurrentAwayFrom(item);
    if (window)
        emit window->sig_OnLocalDocsChange(true, item->toMeetingFile());
}

void DocListWidget::moveCurrentAwayFrom(docListItem* item)
{
    IxoMeeting* window = getMainWindow();
    if (!window)
        return;
    const int row = m_list->indexOf(item);
    // Prefers the row below, then the one above; with neither, the whiteboard's page 1 becomes
    // current.
    TLListWidgetItem* next = m_list->item(row + 1);
    if (!next)
        next = m_list->item(row - 1);
    auto* target = qobject_cast<docListItem*>(next);
    if (target)
        emit window->sig_OnLocalPageChange(target->fileId(), target->currentPage(), getMyUserId());
    else
        emit window->sig_OnLocalPageChange(0, 1, getMyUserId());
}

// ---- uploads

void DocListWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the presence of URLs is checked here; the right, file type and size are checked on the
    // drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void DocListWidget::dropEvent(QDropEvent* event)
{
    if (!localUserExists())
        return;
    if (!hasDocumentRight()) {
        BubbleWidget* bubble = BubbleWidget::instance();
        bubble->setText(LngTexts::lng_ixomeeting_docsend_noauthorized);
        bubble->showAt(mapToGlobal(event->pos() - QPoint(25, 0)), 0, 25, 8);
        return;
    }
    // A URL that is not a local file gives an empty path, which uploadDropped() skips.
    for (const QUrl& url : event->mimeData()->urls())
        uploadDropped(url.toLocalFile());
    event->acceptProposedAction();
}

void DocListWidget::uploadDropped(const QString& path)
{
    IxoMeeting* window = getMainWindow();
    if (path.isEmpty() || !DocumentRules::isSupportedDocument(path) || !window)
        return;
    // A file of exactly the limit still goes; an unsupported type was already skipped without a
    // tip.
    if (QFileInfo(path).size() > DocumentRules::kMaxUploadBytes) {
        emit window->sig_addSysTipMsg(LngTexts::sys_tip_filetoobig);
        return;
    }
    // The request number is the key under which the progress, ready and failure slots look up the
    // upload's row.
    const int req = window->uploadDocument(path, true);
    // Only the part after the last slash is passed on: "/docs/plan.pdf" gives "plan.pdf", and a
    // path without a slash stays whole.
    emit shareDocument(req, path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
}

void DocListWidget::OnDocumentProgress(int req, int sent, int total)
{
    const int percent = DocumentRules::uploadPercent(sent, total);
    docListItem* row = m_items.value(req);
    if (percent >= 0 && row)
        row->setProgress(percent);
}

void DocListWidget::OnDocumentReady(int req, int, wb_file file)
{
    if (file.pagecount != 0) {
        for (docListItem* row : qAsConst(m_items))
            row->setCurrent(false);
        // No row counts as checked now, so the next onPageChange() with a known row makes the full
        // switch, even to the same document.
        m_checkedFileId = kNoRow;
        // Moves the row from its request number to its file id: uploaded as request 12 and stored
        // as file 345, it is found only under 345 afterwards.
        docListItem* row = m_items.take(req);
        if (!row)
            return;
        row->setFromWbFile(file);
        if (localUserExists())
            row->setDeletable(hasDocumentRight());
        m_items.insert(file.fileid, row);
    }
    const QString name = file.filename ? QString::fromUtf8(file.filename) : QString();
    if (DocumentRules::isAudioFile(name)) {
        audioDialog* dialog = audioDialog::instance();
        dialog->show();
        dialog->play({file.fileurl ? QString::fromUtf8(file.fileurl) : QString(), name});
    }
}

void DocListWidget::OnDocumentFailed(int req, int)
{
    if (docListItem* row = m_items.value(req))
        row->showFailure(LngTexts::lng_ixomeeting_senddoc_failed);
}

void DocListWidget::OnGetStorageSizeAck(int result, qlonglong residualCapacity, qlonglong totalCapacity)
{
    // A failed answer leaves the last known capacities in place.
    if (result != 0)
        return;
    m_residualCapacity = residualCapacity;
    m_totalCapacity = totalCapacity;
}

void DocListWidget::clearDocListWidget()
{
    m_currentFileId = 0;
    m_checkedFileId = kNoRow;
    // The list drops its rows before they are scheduled for deletion, and m_items is emptied
    // before the new whiteboard goes in under id 0.
    m_list->clear();
    for (docListItem* row : qAsConst(m_items))
        row->deleteLater();
    m_items.clear();
    auto* board = new docListItem(0, 1, 1, QString(), LngTexts::lng_dataarea_whiteboard, m_list);
    connect(board, &docListItem::deleteItem, this, &DocListWidget::onDeleteItem);
    m_items.insert(0, board);
    m_list->addItem(board);
}

// ---- look

void DocListWidget::resizeEvent(QResizeEvent* event)
{
    TLWidget::resizeEvent(event);
    m_list->setGeometry(0, 0, width(), height() - scaledPixels(20));
}

void DocListWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
}

void DocListWidget::showEvent(QShowEvent* event)
{
    TLWidget::showEvent(event);
    // Key events go to the focused widget, so this lets keyReleaseEvent() work as soon as the list
    // is shown.
    setFocus(Qt::OtherFocusReason);
}
