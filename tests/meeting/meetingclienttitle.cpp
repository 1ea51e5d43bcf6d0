/*
 * Turns lines that begin with "title " into direct calls on the title bar, the file cabinet and
 * the window's signals. titleCommand splits off the command word, sees to it that the cabinet's
 * downloads are watched, and runs the matching branch. Questions that would wait for a user are
 * answered in code: the file picker by an answer set beforehand, the message box by a timer
 * started before it opens. Progress and finished downloads are said later, from the downloader's
 * signals, between the answers to other commands.
 */
#include "meetingclienttitle.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTimer>

#include "gui/CheckMsgBox.h"
#include "gui/FileDialogs.h"
#include "meeting/IxoMeeting.h"
#include "meeting/TitleWidget.h"
#include "meeting/ToolWidget.h"
#include "meeting/dockWidget.h"
#include "network/FileCabinetWidget.h"
#include "network/FileDownLoader.h"
#include "network/FileOperation.h"
#include "network/ProgressBar.h"
#include "AppAccessors.h"
#include "Application.h"
#include "CMeetingSession.h"
#include "Utilities.h"

namespace {

// Call it before the step that opens the box: a modal box can hold its caller in a nested event
// loop, where this timer still ticks. There is no deadline, so use it only where a box is sure to
// follow.
void answerNextBox()
{
    auto* poll = new QTimer();
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        auto* box = qobject_cast<QMessageBoxEx*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopped before the click, so that an event loop run by the box's slot cannot answer a
        // second time.
        poll->stop();
        poll->deleteLater();
        box->onClickSure(false);
    });
    poll->start(20);
}

void watchCabinet(FileCabinetWidget* cabinet, void (*say)(const QString&))
{
    // Every title command comes through here; without the flag each would connect again and every
    // progress line would be said several times.
    static bool watching = false;
    if (watching)
        return;
    watching = true;
    FileDownLoader* downloader = getFileDownLoader();
    QObject::connect(downloader, qOverload<int, qlonglong, qlonglong>(&FileDownLoader::downloadProgress), cabinet,
                     [cabinet, say](int id, qlonglong, qlonglong) {
                         // The file may have no row, which gives a negative number. The percentage
                         // is read from the row's bar, not worked out from the signal's byte
                         // counts.
                         const int row = cabinet->rowOf(id);
                         if (row >= 0 && cabinet->progressAt(row)->isTextHidden())
                             say(QStringLiteral("progress %1 %2").arg(id).arg(cabinet->progressAt(row)->value()));
                     });
    QObject::connect(downloader, &FileDownLoader::downloadReady, cabinet,
                     [say](RemoteFile file) { say(QStringLiteral("downloaded %1 %2").arg(file.id).arg(file.localPath)); });
}

} // namespace

bool titleCommand(IxoMeeting* window, const QString& line, void (*say)(const QString&))
{
    if (!line.startsWith(QLatin1String("title ")))
        return false;
    const QString what = line.section(QLatin1Char(' '), 1, 1);
    // Keeps everything after the second space, so "title tip Hello big world" gives "Hello big
    // world" and an upload path may contain spaces.
    const QString rest = line.section(QLatin1Char(' '), 2);
    TitleWidget* title = window->getTitleWidget();
    FileCabinetWidget* cabinet = title->getFileCabinet();
    watchCabinet(cabinet, say);
    if (what == QLatin1String("cabinet")) {
        title->onBtnClickFileCabinet(true);
    } else if (what == QLatin1String("invite")) {
        title->onBtnClickInvite(true);
    } else if (what == QLatin1String("live")) {
        title->onBtnClickRecord(false);
    } else if (what == QLatin1String("tip")) {
        emit window->sig_addSysTipMsg(rest);
    } else if (what == QLatin1String("dock")) {
        if (window->getDockWidget())
            window->getDockWidget()->show();
    } else if (what == QLatin1String("courseware")) {
        if (ToolWidget* tools = window->findChild<ToolWidget*>())
            tools->onShowDocButtonClicked();
    } else if (what == QLatin1String("upload")) {
        FileDialogs::Answers answers;
        answers.openMany = [rest](const QString&, const QString&, bool) { return QStringList{rest}; };
        // Set only around the slot call, so the picker must be asked within it. The reset keeps
        // later file dialogs from getting this path.
        FileDialogs::setAnswers(answers);
        cabinet->onClickUploadBtn(true);
        FileDialogs::resetAnswers();
    } else if (what == QLatin1String("download")) {
        const int row = cabinet->rowOf(rest.toInt());
        // An id without a row does nothing, yet the command is still answered.
        if (row >= 0)
            cabinet->operationAt(row)->onClickDownloadBtn(false);
    } else if (what == QLatin1String("delete")) {
        const int row = cabinet->rowOf(rest.toInt());
        if (row >= 0) {
            answerNextBox();
            cabinet->operationAt(row)->onClickDeleteBtn(false);
        }
    } else if (what == QLatin1String("announce")) {
        // ID NAME URL SIZE, to every client, as a finished upload is told.
        const QStringList words = rest.split(QLatin1Char(' '));
        // Fields go by position, so a name or URL cannot contain spaces. "7 notes.pdf
        // files/notes.pdf 1200" gives id 7 and size 1200; a missing size becomes 0.
        TLVariant parameter;
        parameter["fileid"] = words.value(0).toInt();
        parameter["isdel"] = false;
        parameter["filename"] = Utilities::QStringToTLString(words.value(1));
        parameter["fileurl"] = Utilities::QStringToTLString(words.value(2));
        parameter["sender"] = Utilities::QStringToTLString(QStringLiteral("Demo sender"));
        parameter["filesize"] = words.value(3).toInt();
        if (CMeetingSession* session = getMeetingSession())
            session->CallClientFunction("ClientFunc_FileChange", 0, parameter);
        // The uploader's own row comes from its upload, not from the
        // announcement, which the server does not send back.
        emit window->sig_OnFileChange(words.value(0).toInt(), false, words.value(1), words.value(3).toInt(),
                                      words.value(2), QStringLiteral("Demo sender"), getMyUserId());
    } else if (what == QLatin1String("rows")) {
        QStringList ids;
        for (int row = 0; row < cabinet->model()->rowCount(); ++row)
            ids << QString::number(cabinet->operationAt(row)->fileId());
        // Says its own answer and returns early, so no "title rows" follows.
        say(QStringLiteral("rows ") + ids.join(QLatin1Char(' ')));
        return true;
    } else {
        return false;
    }
    say(QStringLiteral("title ") + what);
    return true;
}
