/*
 * Runs the buttons of one cabinet row. The setters record the row's state and choose which buttons
 * show, and the click slots act on the id, address, name and local path kept in the object. A
 * download gets its target from chooseTarget, which may block in a dialog, then goes to the shared
 * downloader without waiting for a result. The two open slots end in copyMissing when the copy
 * cannot be opened. A delete informs the meeting first and removes the row last.
 */
#include "FileOperation.h"

#include "AppAccessors.h"
#include "Application.h"
#include "CMeetingSession.h"
#include "LaunchParams.h"
#include "MeetingVocabulary.h"
#include "ScaleFactor.h"
#include "ServerConfig.h"
#include "Utilities.h"
#include "gui/CheckMsgBox.h"
#include "gui/FileDialogs.h"
#include "gui/LngTexts.h"
#include "gui/MessageBoxes.h"
#include "meeting/IxoMeeting.h"
#include "network/CabinetPaths.h"
#include "network/FileCabinetWidget.h"
#include "network/FileDownLoader.h"
#include "tlui/stylelookup.h"

#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

const char* const kMissingCopy = "无法找到该文件，请重新下载";

TLButtonStyle pictureStyle(const char* normal, const char* over)
{
    const QPixmap a = Utilities::ScaledPixmap(QLatin1String(normal));
    const QPixmap b = Utilities::ScaledPixmap(QLatin1String(over));
    TLStateColors clear(Qt::transparent, Qt::transparent, Qt::transparent, Qt::transparent, Qt::transparent);
    TLButtonStyle style(TLStatePixmaps(a, b, b, b, a, a), clear, clear, TLFontStyle(12, false, false, false),
                        Qt::transparent, 2, 0, Qt::transparent);
    return style;
}

TLButtonStyle themeStyle(const char* name)
{
    TLButtonStyle style = buttonStyle(QLatin1String(name));
    Utilities::ScaleButtonPixmaps(style);
    return style;
}

} // namespace

FileOperation::FileOperation(QWidget* parent, FileCabinetWidget* cabinet)
    : TLWidget(parent, TLWidgetStyle(Qt::transparent, 0, 0, Qt::transparent))
    , m_cabinet(cabinet)
    , m_download(new TLButton(this, pictureStyle("#filecabinet_download-1", "#filecabinet_download-2")))
    , m_delete(new TLButton(this, pictureStyle("#filecabinet_delete-1", "#filecabinet_delete-2")))
    , m_openLocation(new TLButton(this, themeStyle("#openfilelocation.button")))
    , m_open(new TLButton(this, themeStyle("#openfile.button")))
    , m_downloadFolder(CabinetPaths::downloadFolder(getMeetingId()))
{
    m_download->setCheckable(true);
    m_download->setToolTip(LngTexts::lng_ixomeeting_link_download);
    m_delete->setCheckable(true);
    m_delete->setToolTip(LngTexts::lng_ixomeeting_filetranfer_delete);
    m_delete->hide();
    m_openLocation->setToolTip(QStringLiteral("打开文件位置"));
    m_openLocation->hide();
    m_open->setToolTip(QStringLiteral("打开"));
    m_open->hide();
    connect(m_download, &TLButton::clicked, this, &FileOperation::onClickDownloadBtn);
    connect(m_delete, &TLButton::clicked, this, &FileOperation::onClickDeleteBtn);
    connect(m_open, &TLButton::clicked, this, &FileOperation::onClickOpenBtn);
    connect(m_openLocation, &TLButton::clicked, this, &FileOperation::onClickOpenLocationBtn);
}

void FileOperation::setChecked(bool checked)
{
    m_checked = checked;
    m_download->setChecked(checked);
    m_delete->setChecked(checked);
}

// Download and open share one place in resizeEvent, so exactly one of the two may be visible; both
// are switched here together for that reason.
void FileOperation::setHeld(bool held)
{
    m_held = held;
    m_download->setVisible(!held);
    m_open->setVisible(held);
    m_openLocation->setVisible(held);
}

void FileOperation::setMayDelete(bool mayDelete)
{
    m_mayDelete = mayDelete;
    m_delete->setVisible(mayDelete);
}

// Hides the button only for another user's file without the delete right. It leaves m_mayDelete
// alone, so whichever of this and setMayDelete ran last decides what shows.
void FileOperation::updateDeleteButton(bool notOwn)
{
    m_delete->setVisible(!(notOwn && !m_mayDelete));
}

void FileOperation::resizeEvent(QResizeEvent* event)
{
    TLWidget::resizeEvent(event);
    // Three square places, centred as a group. With a scale of 1 and a width of 100, a is 30 and
    // x0 is (100 - 90 + 1) / 2 = 5, so the places start at 5, 35 and 65.
    const int a = static_cast<int>(30 * scaleFactor);
    const int x0 = (width() - 3 * a + 1) / 2;
    const int y = (height() - a + 1) / 2;
    m_openLocation->setGeometry(x0, y, a, a);
    m_download->setGeometry(x0 + a, y, a, a);
    m_open->setGeometry(x0 + a, y, a, a);
    m_delete->setGeometry(x0 + 2 * a, y, a, a);
}

// Uses the main window and no member of this object, which matters because onClickDeleteBtn calls
// it after the row has been removed.
void FileOperation::showCabinet()
{
    if (IxoMeeting* window = getMainWindow())
        emit window->sig_showFileCabinet(true);
}

QString FileOperation::chooseTarget(bool* askedUser)
{
    *askedUser = false;
    // mkpath also succeeds for a folder that already exists, so the user is asked only when there
    // is no folder name or the folder cannot be made.
    if (!m_downloadFolder.isEmpty() && QDir().mkpath(m_downloadFolder) && QDir(m_downloadFolder).exists()) {
        const QString target = CabinetPaths::freeTarget(m_downloadFolder, m_fileName, [this](const QString& path) {
            return m_cabinet && m_cabinet->isPathTaken(path, m_fileId);
        });
        // A refused name does not fall through to the dialog: the empty result goes back with
        // askedUser still false, and the caller stops.
        if (target.isEmpty()) {
            qWarning().noquote() << "file cabinet: file" << m_fileId << "has an unusable name; not downloaded";
            if (m_cabinet)
                m_cabinet->showNameRefused(m_fileName);
        }
        return target;
    }
    if (m_downloadFolder.isEmpty())
        qWarning().noquote() << "file cabinet: no download folder for this meeting id; asking where to save";
    *askedUser = true;
    const QString plain = CabinetPaths::plainName(m_fileName);
    // The text after the last dot becomes the dialog's filter: "plan.v2.pdf" gives "Document
    // (*.pdf)".
    const QString suffix = plain.split(QLatin1Char('.')).last();
    return FileDialogs::saveFileName(getMainWindow(), LngTexts::lng_ixomeeting_doc_download, plain,
                                     QStringLiteral("Document (*.%1)").arg(suffix), isHardware());
}

void FileOperation::onClickDownloadBtn(bool)
{
    // A click flips a checkable button by itself, so the row's own mark is put back; the click
    // means download, not selection.
    m_download->setChecked(m_checked);
    if (m_fileId < 0)
        return;
    const QString address = getDocConvertServerAddr() + m_url;
    if (isHardware() && Utilities::GetDefaultDirs(true).isEmpty()) {
        if (m_cabinet)
            m_cabinet->showDiskHint(mapToGlobal(QPoint(-10, 20)), 20);
        return;
    }
    // The save dialog runs its own event loop, so the file can be removed from the meeting
    // meanwhile. The flag lets other code see this and call setRemovedWhileOpen while this
    // function is still on the stack.
    m_dialogOpen = true;
    bool askedUser = false;
    const QString target = chooseTarget(&askedUser);
    m_dialogOpen = false;
    // The chosen target is dropped here. Only the answer 1 removes the row; any other leaves it in
    // place.
    if (m_removedWhileOpen) {
        const QString text = QString(LngTexts::lng_docdeleted_hint).replace(QLatin1String("%1"), m_fileName.toHtmlEscaped());
        if (MessageBoxes::ask(nullptr, text, false) == 1)
            removeFromMeeting();
        return;
    }
    // Comes before the test for an empty target, so the cabinet is shown again after a cancelled
    // dialog too.
    if (askedUser)
        showCabinet();
    if (target.isEmpty())
        return;
    // Stored before the transfer has begun, so a filled m_localPath does not prove that a copy
    // exists; m_held is the separate mark for that.
    m_localPath = target;
    getFileDownLoader()->download(RemoteFile(m_fileId, address, target));
}

void FileOperation::removeFromMeeting()
{
    if (IxoMeeting* window = getMainWindow())
        emit window->sig_OnFileChange(m_fileId, true, QString(), 0, QString(), QString(), 0);
    else if (m_cabinet)
        m_cabinet->removeFileRow(m_fileId);
}

void FileOperation::onClickDeleteBtn(bool)
{
    m_delete->setChecked(m_checked);
    auto* box = new CheckMsgBox(nullptr);
    box->setBoxSize(300, 180);
    box->setTitleBackground(Qt::white);
    box->setText(QString(LngTexts::lng_deletedocument_hint).replace(QLatin1String("%1"), m_fileName.toHtmlEscaped()));
    box->setModal(true);
    box->setCheckBoxVisible(m_held);
    const int answer = box->exec();
    // m_held is read again because it can change while the dialog runs. The tick counts only if a
    // copy is held at this moment.
    const bool alsoLocal = box->isChecked() && m_held;
    box->deleteLater();
    if (answer == 1) {
        // Copied: removing the row below ends this widget.
        const int fileId = m_fileId;
        const int size = m_size;
        const QString localPath = m_localPath;
        if (IxoMeeting* window = getMainWindow())
            window->deleteDocument(fileId);
        // A negative id skips the message to the session, the local file and the stored path; only
        // the row goes. Without a session the message is skipped, but the local clean-up still
        // happens.
        if (fileId >= 0) {
            TLVariant parameter;
            parameter["fileid"] = fileId;
            parameter["isdel"] = true;
            parameter["filesize"] = size;
            if (CMeetingSession* session = getMeetingSession())
                session->CallClientFunction(ClientFunc::FileChange, 0, parameter);
            if (alsoLocal && !localPath.isEmpty())
                QFile::remove(localPath);
            CabinetPaths::forgetPath(fileId);
        }
        removeFromMeeting();
    }
    showCabinet();
}

// setHeld brings the download button back, so the user can fetch the file again. m_localPath keeps
// its old value until it is next set.
void FileOperation::copyMissing()
{
    MessageBoxes::ask(nullptr, QString::fromUtf8(kMissingCopy), false);
    setHeld(false);
    CabinetPaths::forgetPath(m_fileId);
    showCabinet();
}

void FileOperation::onClickOpenBtn(bool)
{
    showCabinet();
    if (!m_localPath.isEmpty() && QFileInfo::exists(m_localPath)
        && QDesktopServices::openUrl(QUrl::fromLocalFile(m_localPath)))
        return;
    copyMissing();
}

void FileOperation::onClickOpenLocationBtn(bool)
{
    showCabinet();
    // Tests the file and not just its folder: a folder that still exists without the file counts
    // as a missing copy.
    if (!m_localPath.isEmpty() && QFileInfo::exists(m_localPath)
        && QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(m_localPath).absolutePath())))
        return;
    copyMissing();
}
