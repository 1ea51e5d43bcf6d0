/*
 * Shows a small dialog that posts the program's version to the web API and acts on the answer:
 * open the meeting, start an update, or offer retry and proxy links when the server cannot be
 * reached. The transfer and unpacking run in an AutoUpdater on its own thread; the dialog starts
 * it by emitting sig_download and follows it through queued signals. Once the update is complete,
 * the dialog starts the updater program with the launch parameter and ends the process. Steps that
 * reach outside the dialog, such as starting a program or exiting, go through replaceable hooks
 * first.
 */
#include "LiveUpdate.h"

#include "AppAccessors.h"
#include "Application.h"
#include "AutoUpdater.h"
#include "LaunchParams.h"
#include "LauncherHooks.h"
#include "Utilities.h"
#include "gui/LngTexts.h"
#include "gui/QMessageBoxEx.h"
#include "network/FormBody.h"
#include "network/JsonReply.h"
#include "network/UrlPolicy.h"
#include "network/WebApiConstants.h"
#include "platform/UrlOpener.h"
#include "video/NetWorkSettingWidget.h"

#include <QCloseEvent>
#include <QDebug>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QProgressBar>
#include <QThread>

#include <unistd.h>

namespace {

const int kWidth = 460;
const int kHeight = 120;

bool defaultConfirmClose(const QString& text, const QString& sure, const QString& cancel)
{
    QMessageBoxEx box(nullptr, sure, cancel);
    box.setBoxSize(300, 180);
    box.setTitleBackground(QColor(255, 255, 255, 255));
    box.setText(text);
    return box.exec() == 1;
}

void showMeeting()
{
    if (launcherHooks().showMeeting) {
        launcherHooks().showMeeting();
        return;
    }
    // Without an application object nothing is opened.
    if (Application* app = getApplication())
        app->showMeeting();
}

bool confirmClose()
{
    const auto& hook = launcherHooks().confirmClose;
    const QString text = LngTexts::lng_update_ExitUpdateTip;
    const QString sure = LngTexts::lng_ixomeeting_msgbox_surebtn;
    const QString cancel = LngTexts::lng_ixomeeting_msgbox_canncelbtn;
    return hook ? hook(text, sure, cancel) : defaultConfirmClose(text, sure, cancel);
}

// The updater has to outlive this process, which updateComplete ends right afterwards; hence the
// detached start.
bool startUpdater(const QString& program, const QString& argument)
{
    if (launcherHooks().startUpdater)
        return launcherHooks().startUpdater(program, argument);
    // The parameter travels as one argument, never through a shell.
    return QProcess::startDetached(program, QStringList{argument});
}

bool runProxySettings()
{
    if (launcherHooks().runProxySettings)
        return launcherHooks().runProxySettings();
    NetWorkSettingWidget dialog(nullptr);
    return dialog.exec() == 1;
}

// _exit runs no static destructors or exit handlers and does not wait for the worker thread. A
// hook may return, though, so the callers make this their last statement.
void exitProcess(int code)
{
    if (launcherHooks().exitProcess) {
        launcherHooks().exitProcess(code);
        return;
    }
    ::_exit(code);
}

// The target comes back as the argument of linkActivated, so "refresh" and "agent" serve as
// commands in linkClicked and other values are taken as addresses. The blank before the closing
// bracket ends the unquoted attribute.
QString link(const QString& target, const QString& text)
{
    return QStringLiteral("<a style='color: green;' href =") + target + QStringLiteral(" >") + text
           + QStringLiteral("</a>");
}

} // namespace

// The updater gets no parent, because Qt cannot move an object with a parent to another thread;
// the destructor deletes it instead.
LiveUpdate::LiveUpdate(const QString& launchParam, QWidget* parent)
    : QDialog(parent), m_launchParam(launchParam), m_progress(new QProgressBar(this)),
      m_updater(new AutoUpdater), m_linkLabel(new QLabel(this)), m_tipLabel(new QLabel(this)),
      m_updaterThread(nullptr)
{
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    m_progress->setTextVisible(true);
    setFixedSize(kWidth, kHeight);
    m_progress->hide();
    m_linkLabel->hide();

    // The answer arrives through the event loop, so the connections and the thread set up below
    // are in place before startUpdate can run.
    checkVersion(WebApi::kVersionStamp);

    setWindowTitle(LngTexts::lng_update_WindowTitle);
    m_tipLabel->setAlignment(Qt::AlignCenter);
    m_tipLabel->setWordWrap(true);
    m_linkLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    connect(m_tipLabel, &QLabel::linkActivated, this, &LiveUpdate::linkClicked);
    connect(m_linkLabel, &QLabel::linkActivated, this, &LiveUpdate::linkClicked);
    // The connection type is settled when a signal is emitted. By then the updater lives in the
    // worker thread, so these slots are queued to the GUI thread although the move happens only
    // below.
    connect(m_updater, &AutoUpdater::sig_progress, this, &LiveUpdate::downloadProgress);
    connect(m_updater, &AutoUpdater::sig_updateFailed, this, &LiveUpdate::updateFailed);
    connect(m_updater, &AutoUpdater::sig_updateComplete, this, &LiveUpdate::updateComplete);

    m_updaterThread = new QThread;
    m_updaterThread->setObjectName(QStringLiteral("AutoUpdater"));
    m_updater->moveToThread(m_updaterThread);
    m_updaterThread->start(QThread::InheritPriority);
    layOut();
}

LiveUpdate::~LiveUpdate()
{
    // The order matters: quit() lets a running slot finish, wait() blocks until the thread has
    // ended, and only then can the updater be deleted from this thread. An unpacking in progress
    // therefore delays the destructor.
    m_updaterThread->quit();
    m_updaterThread->wait();
    delete m_updater;
    delete m_updaterThread;
}

// Runs at construction and again from the retry and proxy links, so it restores the waiting text
// first.
void LiveUpdate::checkVersion(const QString& version)
{
    m_tipLabel->setText(LngTexts::lng_update_LauncherTip);
    m_tipLabel->show();

    // One manager for one request; both it and the reply are released once the answer has been
    // handled.
    auto* network = new QNetworkAccessManager;
    FormBody form;
    form.add(QStringLiteral("version"), version).add(QStringLiteral("type"), QStringLiteral("1"));
    const QByteArray body = form.toByteArray();
    QNetworkRequest request(QUrl(getWebBaseUrl() + WebApi::kGetVersion, QUrl::TolerantMode));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    QNetworkReply* reply = network->post(request, body);
    connect(reply, &QNetworkReply::finished, this, [this, network, reply] {
        onVersionAnswer(reply);
        reply->deleteLater();
        network->deleteLater();
    });
}

void LiveUpdate::onVersionAnswer(QNetworkReply* reply)
{
    if (reply->error() != QNetworkReply::NoError) {
        qDebug().noquote().nospace() << "getversion error = " << static_cast<int>(reply->error());
        showUnreachable();
        return;
    }
    QVariantMap answer;
    const QByteArray body = reply->readAll();
    // An empty or unreadable body, or a result other than 0, counts as no update and opens the
    // meeting, so a malformed answer does not lock the user out. Only a result of 0 leads to an
    // update.
    if (body.isEmpty() || !JsonReply::parseObject(body, &answer)
        || JsonReply::toInt(answer.value(QStringLiteral("result"))) != 0) {
        hide();
        showMeeting();
        return;
    }
    // "update" is the package address for the automatic path, "install" the address behind the
    // manual download link.
    startUpdate(JsonReply::toText(answer.value(QStringLiteral("update"))),
                JsonReply::toText(answer.value(QStringLiteral("install"))));
}

void LiveUpdate::showUnreachable()
{
    using namespace LngTexts;
    const QString blank = QStringLiteral(" ");
    m_tipLabel->setText(lng_mask_checknetorsetting + blank + link(QStringLiteral("refresh"), lng_mask_refresh) + blank
                        + lng_mask_orsetting + blank + link(QStringLiteral("agent"), lng_mask_agent) + blank
                        + lng_mask_server);
    // Brings back the close button that the constructor removed. Changing window flags hides a
    // widget in Qt, so show() has to follow.
    setWindowFlags(windowFlags() | Qt::WindowCloseButtonHint);
    show();
}

void LiveUpdate::startUpdate(const QString& package, const QString& installer)
{
    // Set before layOut, which picks the arrangement by this flag.
    m_updating = true;
    m_tipLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_tipLabel->setText(LngTexts::lng_update_UpdateProgessTip);
    m_progress->show();
    m_linkLabel->show();
    m_linkLabel->setText(link(installer, LngTexts::lng_update_DownloadButtonText));
    // Comes after the link text is set, since the geometry is computed from the label's size hint.
    layOut();
    // Emitted instead of calling downloadZip directly, which would run the work in the GUI thread.
    emit m_updater->sig_download(appDirPath, package);
}

void LiveUpdate::layOut()
{
    const int w = width();
    const int h = height();
    // Before an update the tip fills the whole window as a notice.
    if (!m_updating) {
        m_tipLabel->setGeometry(0, 0, w, h);
        return;
    }
    m_progress->setGeometry(25, 20, w - 50, 35);
    // The link gets the width of its whole text at the right edge; the tip
    // keeps what is left of its 350 pixels.
    const int linkWidth = qMin(m_linkLabel->sizeHint().width(), w - 50);
    // In a window 460 wide, a link of 80 starts at 355 and the tip gets 355 - 35 = 320 pixels. A
    // link at its maximum of 410 starts at 25, and the tip's negative remainder becomes 0.
    const int linkLeft = w - 25 - linkWidth;
    m_linkLabel->setGeometry(linkLeft, h - 40, linkWidth, 24);
    m_tipLabel->setGeometry(25, h - 47, qMax(0, qMin(350, linkLeft - 10 - 25)), 40);
}

void LiveUpdate::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layOut();
}

void LiveUpdate::closeEvent(QCloseEvent* event)
{
    if (confirmClose())
        event->accept();
    else
        event->ignore();
}

void LiveUpdate::downloadProgress(qlonglong received, qlonglong total)
{
    m_progress->setRange(0, static_cast<int>(total));
    m_progress->setValue(static_cast<int>(received));
    // Equal counts mark the end of the transfer. A configured signature check runs under this same
    // tip before the unpacking starts.
    if (received == total)
        m_tipLabel->setText(LngTexts::lng_update_UpdatedeCompressTip);
}

// Code 1 also covers a package file that could not be created or stored. The dialog stays open
// with the installer link still shown, so the user can fetch the update by hand.
void LiveUpdate::updateFailed(int code)
{
    m_tipLabel->setText(code == 0 ? LngTexts::lng_update_UpdateFailTip : LngTexts::lng_update_UpdatedeCompressFailTip);
}

void LiveUpdate::updateComplete()
{
    m_tipLabel->setText(LngTexts::lng_update_UpdateCompleteTip);
    QThread::msleep(1000);
    // The same path to which extractPackage moves a new updater, so a replaced one is the one
    // started.
    const QString updater = appDirPath + AutoUpdater::updaterFileName();
    if (!startUpdater(updater, m_launchParam))
        qWarning().noquote() << "update: cannot start" << updater;
    exitProcess(0);
}

void LiveUpdate::linkClicked(QString target)
{
    if (target == QLatin1String("refresh")) {
        checkVersion(WebApi::kVersionStamp);
        return;
    }
    if (target == QLatin1String("agent")) {
        // A cancelled dialog changes nothing, so the version is asked again only after a
        // confirmation.
        if (runProxySettings())
            checkVersion(WebApi::kVersionStamp);
        return;
    }
    // The address comes from the server's answer, so it must pass as a web address before it is
    // handed to the system's opener.
    if (!isWebUrl(target)) {
        qWarning().noquote() << "update: refused installer address" << target;
        return;
    }
    UrlOpener::instance()->open(QUrl(target));
    // Leaves without the question that closeEvent asks; a download still running in the worker
    // ends with the process.
    exitProcess(0);
}
