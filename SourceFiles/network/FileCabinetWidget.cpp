/*
 * Shows the meeting's shared files as table rows and keeps them in step with uploads, downloads
 * and announcements. A row is found by the id held in its FileOperation widget: an upload is
 * listed under its request id, and OnDocumentReady swaps that for the server's id before it
 * announces the file. Finished downloads and keepUploadedCopy both record the path of the local
 * copy, so addFileRow can mark a file as held when it is listed again. m_pending keeps the source
 * path of uploads started here for that copy.
 */
#include "FileCabinetWidget.h"

#include "AppAccessors.h"
#include "Application.h"
#include "CMeetingSession.h"
#include "CUser.h"
#include "LaunchParams.h"
#include "MeetingVocabulary.h"
#include "ScaleFactor.h"
#include "UserProperties.h"
#include "gui/UiUtilities.h"
#include "gui/BubbleWidget.h"
#include "gui/FileDialogs.h"
#include "gui/LngTexts.h"
#include "meeting/IxoMeeting.h"
#include "network/CabinetPaths.h"
#include "network/FileDownLoader.h"
#include "network/FileOperation.h"
#include "network/ProgressBar.h"
#include "platform/DebugOutput.h"
#include "tlui/stylelookup.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>

namespace {

TLLabelStyle scaledLabelStyle(const char* name)
{
    return ::scaledLabelStyle(QLatin1String(name));
}

TLButtonStyle scaledButtonStyle(const char* name)
{
    return ::scaledButtonStyle(QLatin1String(name));
}

const char* const kTableSheet =
    "QTableView{border:none;background:white;}\t\t"
    "QTableView::item{color:rgb(51,51,51);background-color:rgb(255,255,255);}\t\t"
    "QTableView::item:selected{color:rgb(51,51,51);background-color:rgb(215,235,247);}\t\t"
    "QScrollBar::add-line, QScrollBar::sub-line{width: 0px; height: 0px;}\t\t"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical {background:white;border-radius:4px;}\t\t"
    "QScrollBar{border-radius: 4px; width:6px; background-color:white;}\t\t"
    "QScrollBar::handle:vertical {border-radius: 4px;background-color: rgb(194, 210, 223);}";

QString sizeText(int size)
{
    // The unit is 1024 bytes: 1536 gives "1.50 K".
    return QString::asprintf("%.2f K", size / 1024.0);
}

int percentOf(qint64 sent, qint64 total)
{
    // Without a usable total there is no percentage, and -1 tells showProgress to leave the bar
    // alone. Otherwise the fraction is cut, not rounded: 999 of 1000 gives 99.
    if (total <= 0)
        return -1;
    return static_cast<int>(static_cast<double>(sent) / static_cast<double>(total) * 100);
}

} // namespace

FileCabinetWidget::FileCabinetWidget(QWidget* parent)
    : AnomalyWidget(parent)
    , m_titleLabel(this, scaledLabelStyle("#general.label"))
    , m_uploadButton(this, scaledButtonStyle("#general.blod.button"), LngTexts::lng_ixomeeting_upload_file)
    , m_table(new QTableView(this))
    , m_model(new QStandardItemModel(0, 4, this))
    , m_storageLabel(new QLabel(this))
{
    stepMark(QStringLiteral("FileCabinetWidget::FileCabinetWidget"));
    setFixedSize(scaledPixels(600), scaledPixels(500));
    setArrow(0, -1, 6);
    m_titleLabel.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    updateTitle();

    m_table->setModel(m_model);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(scaledPixels(27));
    m_table->setShowGrid(false);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setStyleSheet(QLatin1String(kTableSheet));

    m_storageLabel->setAlignment(Qt::AlignCenter);
    m_storageLabel->setText(LngTexts::lng_ixomeeting_file_storage + QStringLiteral(" 0/0"));
    m_storageLabel->setStyleSheet(
        QStringLiteral("background-color:rgba(245, 249, 252, 255);color:rgba(5, 152, 247, 255)"));

    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FileCabinetWidget::selectionChanged);
    connect(&m_uploadButton, &TLButton::clicked, this, &FileCabinetWidget::onClickUploadBtn);
    FileDownLoader* downloader = getFileDownLoader();
    connect(downloader, &FileDownLoader::downloadFailed, this, &FileCabinetWidget::OndownloadFailed);
    connect(downloader, &FileDownLoader::downloadReady, this, &FileCabinetWidget::OndownloadReady);
    // The name belongs to both the signal with the file id and a two-argument member of the
    // downloader, so the overload must be chosen explicitly.
    connect(downloader, qOverload<int, qlonglong, qlonglong>(&FileDownLoader::downloadProgress), this,
            &FileCabinetWidget::OndownloadProgress);
}

void FileCabinetWidget::updateTitle()
{
    m_titleLabel.setText(QString(LngTexts::lng_ixomeeting_filenum).replace(QLatin1String("%1"),
                                                                          QString::number(m_fileCount)));
}

// resizeEvent and paintEvent both add this to their vertical offsets, which keeps the child
// widgets and the painted lines aligned.
int FileCabinetWidget::arrowHeight() const
{
    return scaledPixels(6);
}

// Works in integers and cuts the result rather than rounding it. 1536 bytes with two decimals give
// v = 1536 * 100 / 1024 = 150, shown as "1.50KB". Below 1024 the plain byte count is returned and
// decimals has no effect; MB is the largest unit.
QString FileCabinetWidget::formatFileSize(qint64 bytes, int decimals)
{
    // Five decimals at most keep k at 100000 or less, so bytes * k below fits in 64 bits up to
    // about 92 million million bytes.
    decimals = qBound(0, decimals, 5);
    qint64 k = 1;
    for (int i = 0; i < decimals; ++i)
        k *= 10;
    qint64 unit = 1;
    QString suffix = QStringLiteral("B");
    if (bytes >= 1048576) {
        unit = 1048576;
        suffix = QStringLiteral("MB");
    } else if (bytes >= 1024) {
        unit = 1024;
        suffix = QStringLiteral("KB");
    } else {
        return QString::number(bytes) + suffix;
    }
    const qint64 v = bytes * k / unit;
    QString text = QString::number(v / k);
    if (decimals > 0) {
        text += QLatin1Char('.');
        qint64 power = k / 10;
        // Picks the decimals from left to right: with v = 150 and k = 100, power 10 gives 15 % 10
        // = 5 and power 1 gives 150 % 10 = 0.
        for (int n = decimals - 1; n >= 0; --n, power /= 10)
            text += QString::number((v / power) % 10);
    }
    return text + suffix;
}

// Drops characters from the end until the name is at most 250 pixels wide. The dots are added
// after measuring, so a cut name comes out slightly wider than that. The callers put the full name
// in the tooltip.
QString FileCabinetWidget::displayName(const QString& name, const QFont& font)
{
    const QFontMetrics metrics(font);
    QString shown = name;
    bool cut = false;
    while (!shown.isEmpty() && metrics.horizontalAdvance(shown) > 250) {
        shown.chop(1);
        cut = true;
    }
    return cut ? shown + QStringLiteral(" ..") : shown;
}

bool FileCabinetWidget::mayDeleteAsSender(int senderId) const
{
    return isChairman(getSelfUser()) || getThirdId() == senderId;
}

// Appends a row with its progress and button widgets. For an upload still under way fileId is the
// request id. The FileOperation pointer goes into all four cells, so selectionChanged can reach it
// from whichever cell it meets first; removeFileRow has to clear it again.
void FileCabinetWidget::addFileRow(int fileId, const QString& name, int size, const QString& url,
                                   const QString& sender, bool uploading, int senderId)
{
    auto* nameItem = new QStandardItem(displayName(name, QLabel().font()));
    // Qt renders tooltip text that looks like HTML, so the name is escaped to keep tags in it from
    // taking effect.
    nameItem->setToolTip(name.toHtmlEscaped());
    nameItem->setTextAlignment(Qt::Alignment(0x1E0));
    auto* sizeItem = new QStandardItem();
    auto* senderItem = new QStandardItem(sender);
    senderItem->setToolTip(sender.toHtmlEscaped());
    senderItem->setTextAlignment(Qt::AlignVCenter);
    auto* operationItem = new QStandardItem();

    auto* progress = new ProgressBar(m_table);
    progress->setText(sizeText(size));
    // During an upload the bar shows without text; OnDocumentReady and OnDocumentFailed bring the
    // text back.
    progress->setTextHidden(uploading);
    auto* operation = new FileOperation(m_table, this);
    operation->setFileId(fileId);
    operation->setFileName(name);
    operation->setUrl(url);
    operation->setSize(size);
    operation->setSenderId(senderId);
    // onClickUploadBtn passes 0 as the sender id, so this flag is what lets OnChairManChange
    // recognise the user's own upload and leave its delete button visible.
    operation->setMayDelete(uploading);
    // A path recorded earlier under this id makes the row count as held straight away, without a
    // new download.
    const QString recorded = CabinetPaths::recordedPath(fileId);
    if (!recorded.isEmpty()) {
        operation->setLocalPath(recorded);
        operation->setHeld(true);
    }
    const QVariant pointer = QVariant::fromValue(static_cast<void*>(operation));
    for (QStandardItem* item : {nameItem, sizeItem, senderItem, operationItem})
        item->setData(pointer, kOperationRole);
    m_model->appendRow({nameItem, sizeItem, senderItem, operationItem});
    // The row is appended first because setIndexWidget needs an existing index. The view owns both
    // widgets from then on.
    const int row = m_model->rowCount() - 1;
    m_table->setIndexWidget(m_model->index(row, 1), progress);
    m_table->setIndexWidget(m_model->index(row, 3), operation);
    ++m_fileCount;
    updateTitle();
    if (uploading || mayDeleteAsSender(senderId))
        operation->deleteButton()->show();
}

// Ids are read from the row widgets, not from the model, so a single setFileId is enough to move a
// row from its request id to the server's id.
int FileCabinetWidget::rowOf(int fileId) const
{
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (FileOperation* operation = operationAt(row))
            if (operation->fileId() == fileId)
                return row;
    return -1;
}

// Null when the row has no such widget, which loops over the rows have to check. A row number
// returned by rowOf has one.
FileOperation* FileCabinetWidget::operationAt(int row) const
{
    return qobject_cast<FileOperation*>(m_table->indexWidget(m_model->index(row, 3)));
}

ProgressBar* FileCabinetWidget::progressAt(int row) const
{
    return qobject_cast<ProgressBar*>(m_table->indexWidget(m_model->index(row, 1)));
}

void FileCabinetWidget::removeFileRow(int fileId)
{
    const int row = rowOf(fileId);
    if (row < 0)
        return;
    FileOperation* operation = operationAt(row);
    // While the row's dialog is open the row stays and only the flag is set, so the FileOperation
    // is still there when the dialog closes.
    if (operation->isDialogOpen()) {
        operation->setRemovedWhileOpen(true);
        return;
    }
    // Later: the removal may come from the row's own button.
    operation->deleteLater();
    // Cleared before the selection moves: selectRow and removeRow can trigger selectionChanged,
    // which would otherwise call setChecked on a widget that is on its way out.
    for (int column = 0; column < 4; ++column)
        m_model->setData(m_model->index(row, column), QVariant::fromValue(static_cast<void*>(nullptr)), kOperationRole);
    // The following row takes the selection, or the one before when the last row goes. With a
    // single row next is -1 and nothing is selected. The numbers are those from before removeRow,
    // so the selection must move first.
    const int next = row + 1 < m_model->rowCount() ? row + 1 : row - 1;
    if (next >= 0)
        m_table->selectRow(next);
    m_model->removeRow(row);
    --m_fileCount;
    updateTitle();
}

void FileCabinetWidget::clearFileList()
{
    m_model->removeRows(0, m_model->rowCount());
    m_fileCount = 0;
}

// A removal needs only the id; the other arguments are read when a file is added or described
// again.
void FileCabinetWidget::OnFileChange(int fileId, bool removed, QString name, int size, QString url, QString sender,
                                     int senderId)
{
    if (removed) {
        removeFileRow(fileId);
        return;
    }
    const int row = rowOf(fileId);
    if (row < 0) {
        addFileRow(fileId, name, size, url, sender, false, senderId);
        return;
    }
    // Announced again: the row takes the newer description.
    FileOperation* operation = operationAt(row);
    // Once a local copy is held the row keeps its name. The text and tooltip below are taken from
    // the operation, not from the argument, so that they follow this choice.
    if (!operation->isHeld())
        operation->setFileName(name);
    operation->setUrl(url);
    operation->setSize(size);
    m_model->item(row, 0)->setText(displayName(operation->fileName(), QLabel().font()));
    m_model->item(row, 0)->setToolTip(operation->fileName().toHtmlEscaped());
    m_model->item(row, 2)->setText(sender);
    m_model->item(row, 2)->setToolTip(sender.toHtmlEscaped());
    if (ProgressBar* progress = progressAt(row))
        progress->setText(sizeText(size));
}

// The rows cover copies that are still being downloaded, the records cover files not listed at the
// moment. The file's own id is left out of both, so its own entry does not stand in its way.
bool FileCabinetWidget::isPathTaken(const QString& path, int fileId) const
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const FileOperation* operation = operationAt(row);
        if (operation && operation->fileId() != fileId && operation->localPath() == path)
            return true;
    }
    return CabinetPaths::isRecordedForOther(fileId, path);
}

void FileCabinetWidget::showDiskHint(const QPoint& globalPos, int position)
{
    // Made on first use and then reused. The QPointer turns null if the bubble is destroyed, and
    // the next call makes a new one.
    if (!m_diskHint)
        m_diskHint = new BubbleWidget(this, LngTexts::lng_ixomeeting_insertmovingdisk, 3000);
    m_diskHint->setText(LngTexts::lng_ixomeeting_insertmovingdisk);
    m_diskHint->showAt(globalPos, 0, position, 8);
}

void FileCabinetWidget::showNameRefused(const QString& name)
{
    if (IxoMeeting* window = getMainWindow())
        emit window->sig_addSysTipMsg(LngTexts::lng_ixomeeting_loaddown_failed + QStringLiteral(": ")
                                      + name.toHtmlEscaped());
}

void FileCabinetWidget::onClickUploadBtn(bool)
{
    // When isHardware() holds and no default directory is found, the hint appears just below the
    // button and the file dialog is not opened.
    if (isHardware() && Utilities::GetDefaultDirs(true).isEmpty()) {
        showDiskHint(mapToGlobal(QPoint(m_uploadButton.x() - 20, m_uploadButton.y() + m_uploadButton.height())), 20);
        return;
    }
    const QStringList paths = FileDialogs::openFileNames(this, LngTexts::lng_ixomeeting_open_file, QStringLiteral("*.*"),
                                                         isHardware());
    // Runs for each upload that has begun. The row appears at once under the request id, without a
    // URL; OnDocumentReady fills in the rest. The cast of the size to int cannot overflow, because
    // startUploads lets nothing above 209715200 bytes through.
    startUploads(paths, false, [this](int request, const QString& path, qint64 size) {
        m_pending.insert(request, path);
        SharedRef<CUser> self = getSelfUser();
        const QString sender = self ? QString::fromUtf8(self->GetName()) : QString();
        addFileRow(request, QFileInfo(path).fileName(), static_cast<int>(size), QString(), sender, getThirdId() != 0, 0);
    });
    show();
}

void FileCabinetWidget::startUploads(const QStringList& paths, bool convert, const UploadStarted& started)
{
    IxoMeeting* window = getMainWindow();
    for (const QString& path : paths) {
        // QFileInfo gives 0 for a file that does not exist, so a missing file is passed over like
        // an empty one.
        const qint64 size = QFileInfo(path).size();
        if (size <= 0)
            continue;
        // The limit itself is allowed: exactly 200 * 1024 * 1024 = 209715200 bytes still goes up.
        // A file that is too big does not stop those after it.
        if (size > kMaxUploadBytes) {
            if (window)
                emit window->sig_addSysTipMsg(LngTexts::sys_tip_filetoobig);
            continue;
        }
        // A request id of 0 means that no upload began, so started is not called and no row
        // appears. Having no main window counts as that too.
        const int request = window ? window->uploadDocument(path, convert) : 0;
        if (request != 0)
            started(request, path, size);
    }
}

void FileCabinetWidget::OnDocumentProgress(int req, int sent, int total)
{
    showProgress(req, sent, total);
}

// Serves uploads under their request id and downloads under their file id. Reports without a
// usable total, or for a file that is no longer listed, are dropped. The first report that counts
// hides the size text in favour of the bar.
void FileCabinetWidget::showProgress(int fileId, qint64 sent, qint64 total)
{
    const int percent = percentOf(sent, total);
    if (percent < 0)
        return;
    const int row = rowOf(fileId);
    if (row < 0)
        return;
    ProgressBar* progress = progressAt(row);
    progress->setTextHidden(true);
    progress->setValue(percent);
    progress->update();
    m_table->viewport()->update();
}

void FileCabinetWidget::OnDocumentReady(int req, int, wb_file file)
{
    // A file with pages is not handled here: it gets no row update, no announcement and no change
    // to the storage figure.
    if (file.pagecount != 0)
        return;
    const QString name = QString::fromUtf8(file.filename ? file.filename : "");
    const QString url = QString::fromUtf8(file.fileurl ? file.fileurl : "");
    const QString sender = QString::fromUtf8(file.sendername ? file.sendername : "");
    const int row = rowOf(req);
    if (row >= 0) {
        // The row carries the server's id before the announcement can come
        // back to this client, so it is not listed twice.
        FileOperation* operation = operationAt(row);
        operation->setFileId(file.fileid);
        operation->setUrl(url);
        operation->setSize(file.size);
        ProgressBar* progress = progressAt(row);
        progress->setText(sizeText(file.size));
        progress->setTextHidden(false);
        // This has to follow setFileId, because keepUploadedCopy records the path under the
        // operation's current id. Done earlier, the record would carry the request id and would
        // not be found for this file later.
        if (m_pending.contains(req))
            keepUploadedCopy(operation, m_pending.value(req));
    }
    m_pending.remove(req);
    // The announcement does not depend on the row: an upload whose row has been removed meanwhile
    // is still made known.
    TLVariant parameter;
    parameter["fileid"] = file.fileid;
    parameter["isdel"] = false;
    parameter["filename"] = Utilities::QStringToTLString(name);
    parameter["fileurl"] = Utilities::QStringToTLString(url);
    parameter["sender"] = Utilities::QStringToTLString(sender);
    parameter["filesize"] = file.size;
    if (CMeetingSession* session = getMeetingSession())
        session->CallClientFunction(ClientFunc::FileChange, 0, parameter);
    if (IxoMeeting* window = getMainWindow())
        window->reduceStorageSize(file.size);
}

// Gives an uploaded file a local copy like that of a downloaded one. A failure is only logged: the
// upload itself stands, and the row simply stays without a copy.
void FileCabinetWidget::keepUploadedCopy(FileOperation* operation, const QString& source)
{
    const QString folder = operation->downloadFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        qWarning().noquote() << "file cabinet: no download folder; the uploaded file is not copied";
        return;
    }
    const QString target = CabinetPaths::freeTarget(folder, QFileInfo(source).fileName(), [this, operation](const QString& path) {
        return isPathTaken(path, operation->fileId());
    });
    // QFile::copy does not overwrite, so if a file has appeared at the target since freeTarget
    // looked, the copy is given up and that file stays intact.
    if (target.isEmpty() || !QFile::copy(source, target)) {
        qWarning().noquote() << "file cabinet: the uploaded file could not be copied into" << folder;
        return;
    }
    // Set only after the copy has succeeded, so a failed one leaves no path in the row and no
    // record in the ini file.
    operation->setLocalPath(target);
    operation->setHeld(true);
    CabinetPaths::recordPath(operation->fileId(), target);
}

void FileCabinetWidget::OnDocumentFailed(int req, int)
{
    m_pending.remove(req);
    const int row = rowOf(req);
    if (row < 0)
        return;
    // The failed upload stays in the list under its request id, with this text in place of the
    // size.
    ProgressBar* progress = progressAt(row);
    progress->setText(QStringLiteral("upload fail"));
    progress->setTextHidden(false);
}

void FileCabinetWidget::OndownloadFailed(int, int)
{
}

void FileCabinetWidget::OndownloadProgress(int req, qlonglong sent, qlonglong total)
{
    showProgress(req, sent, total);
}

void FileCabinetWidget::OndownloadReady(RemoteFile file)
{
    // The row may have been removed while the file was on its way; the result is then dropped
    // without a record.
    const int row = rowOf(file.id);
    if (row < 0)
        return;
    FileOperation* operation = operationAt(row);
    // The downloader is shared: only this row's own download counts.
    if (operation->localPath() != file.localPath)
        return;
    progressAt(row)->setTextHidden(false);
    // Recorded only now that the file is complete, so a broken download leaves no record behind.
    CabinetPaths::recordPath(file.id, file.localPath);
    operation->setHeld(true);
}

void FileCabinetWidget::OnChairManChange(int oldChairMan, int newChairMan)
{
    const int own = getMyUserId();
    // Only a client that gains or loses the chair has buttons to change. The chair is compared by
    // user id, whereas senders are compared by getThirdId().
    if (own != oldChairMan && own != newChairMan)
        return;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        FileOperation* operation = operationAt(row);
        if (!operation)
            continue;
        // The new chairman gets the delete button on each row. The former one keeps it only for
        // files uploaded here or sent under the same third id.
        if (own == newChairMan)
            operation->deleteButton()->show();
        else
            operation->deleteButton()->setVisible(operation->mayDelete() || operation->senderId() == getThirdId());
    }
}

void FileCabinetWidget::OnConnect(QString sResult, int)
{
    if (sResult != QLatin1String("NetConnection.Connect.Success"))
        return;
    // Observers get no upload button. Without a self user the button is left as it is.
    if (SharedRef<CUser> self = getSelfUser())
        if (self->GetRole() == UserRole::Observer)
            m_uploadButton.hide();
}

// A selected row reports an index for each of its cells, all with the same FileOperation pointer,
// so each loop stops at the first one that is not null. A null pointer marks a row that
// removeFileRow is taking out.
void FileCabinetWidget::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    for (const QModelIndex& index : deselected.indexes()) {
        if (auto* operation = static_cast<FileOperation*>(index.data(kOperationRole).value<void*>())) {
            operation->setChecked(false);
            break;
        }
    }
    for (const QModelIndex& index : selected.indexes()) {
        if (auto* operation = static_cast<FileOperation*>(index.data(kOperationRole).value<void*>())) {
            operation->setChecked(true);
            break;
        }
    }
}

void FileCabinetWidget::OnGetStorageSizeAck(int result, qlonglong residualCapacity, qlonglong totalCapacity)
{
    if (result != 0)
        return;
    m_remainingBytes = residualCapacity;
    m_totalBytes = totalCapacity;
    // A residue above the total would make this negative, so it is held at 0. With a total of
    // 1073741824 and 268435456 left, the label reads "768.00MB/1024.00MB".
    const qint64 used = std::max<qint64>(0, totalCapacity - residualCapacity);
    const QString usedText = QStringLiteral("<nobr style='color: red;text-decoration:none;cursor:default' href =refresh >")
                             + formatFileSize(used, 2) + QStringLiteral("</nobr>");
    m_storageLabel->setText(LngTexts::lng_ixomeeting_file_storage
                            + QStringLiteral("%1/%2").arg(usedText, formatFileSize(totalCapacity, 2)));
}

void FileCabinetWidget::resizeEvent(QResizeEvent* event)
{
    AnomalyWidget::resizeEvent(event);
    const int t = arrowHeight();
    m_titleLabel.setGeometry(scaledPixels(30), t + scaledPixels(15), scaledPixels(120), scaledPixels(30));
    m_uploadButton.setGeometry(width() - scaledPixels(90), t + scaledPixels(15), scaledPixels(80), scaledPixels(30));
    // The storage line takes the room between the title and the button: the
    // sizes with their units do not fit in a fixed 200 pixels.
    const int storageLeft = m_titleLabel.geometry().right() + 1 + scaledPixels(10);
    const int storageRight = m_uploadButton.x() - scaledPixels(10);
    m_storageLabel->setGeometry(storageLeft, t + scaledPixels(15), storageRight - storageLeft, scaledPixels(30));
    // A QRect made from two points includes both corners, hence the - 1 on the right and bottom
    // edges.
    const QRect table(QPoint(scaledPixels(40), t + scaledPixels(112)), QPoint(width() - scaledPixels(12) - 1, height() - scaledPixels(40) - 1));
    m_table->setGeometry(table);
    // The shares 1/2, 1/5, 1/5 and 1/10 add up to the full width, and the sender column gives 20
    // scaled pixels to the buttons. For a width of 548 and unscaled pixels that is 274, 109, 89
    // and 74; the 2 left over come from integer division.
    const int l = table.width();
    m_table->setColumnWidth(0, l / 2);
    m_table->setColumnWidth(1, l / 5);
    m_table->setColumnWidth(2, l / 5 - scaledPixels(20));
    m_table->setColumnWidth(3, l / 10 + scaledPixels(20));
}

void FileCabinetWidget::paintEvent(QPaintEvent* event)
{
    AnomalyWidget::paintEvent(event);
    QPainter painter(this);
    const int t = arrowHeight();
    painter.fillRect(QRect(QPoint(1, t + 1), QPoint(width() - 2, t + scaledPixels(60))), QColor(244, 252, 254));
    painter.setPen(QColor(218, 228, 237));
    painter.drawLine(0, t + scaledPixels(60), width(), t + scaledPixels(60));
    painter.drawLine(scaledPixels(40), t + scaledPixels(92), width() - scaledPixels(30), t + scaledPixels(92));
    QFont font = painter.font();
    // setPixelSize does not accept 0 or less, which a very small scale could produce.
    font.setPixelSize(std::max(1, scaledPixels(12)));
    painter.setFont(font);
    painter.setPen(QColor(51, 51, 51));
    // The table's own header is hidden, so the headings are painted here. They are placed in
    // sixths of the table width, not by the column widths set in resizeEvent, so a change to the
    // columns has to be matched here by hand.
    const int w = m_table->width();
    const int baseline = t + scaledPixels(82);
    painter.drawText(scaledPixels(40), baseline, LngTexts::lng_ixomeeting_filename);
    painter.drawText(scaledPixels(40) + w / 2 + scaledPixels(10), baseline, LngTexts::lng_ixomeeting_filesize);
    painter.drawText(scaledPixels(40) + w / 2 + w / 6 + scaledPixels(10), baseline, LngTexts::lng_ixomeeting_sender);
    painter.drawText(scaledPixels(40) + w / 2 + 2 * (w / 6) + scaledPixels(25), baseline, LngTexts::lng_ixomeeting_operation);
}
