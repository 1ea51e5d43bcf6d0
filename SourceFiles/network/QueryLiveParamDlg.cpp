#include "QueryLiveParamDlg.h"

#include "LaunchParams.h"
#include "ScaleFactor.h"
#include "network/UrlPolicy.h"
#include "network/WebApiConstants.h"

#include <QCloseEvent>
#include <QPainter>
#include <QUrl>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSecurityOrigin>
#include <QWebSettings>
#include <QWebView>

namespace {

const char kScriptObjectName[] = "liveobj";
constexpr int kBodyInset = 11;

int scaled(double pixels)
{
    return int(pixels * scaleFactor);
}

} // namespace

QueryLiveParamDlg::QueryLiveParamDlg()
    : GeneralDialog(QStringLiteral("云直播"), TLWidgetStyle(Qt::transparent, 0, 0, Qt::transparent), true, nullptr)
    , m_webView(new QWebView(this))
{
    setFixedSize(scaled(860), scaled(630));
    setModal(true);
    QWebSettings* settings = m_webView->page()->settings();
    settings->setAttribute(QWebSettings::PluginsEnabled, false);
    settings->setAttribute(QWebSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebSettings::JavascriptCanOpenWindows, true);
    // Links are handed to the client, which follows none of them.
    m_webView->page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
    connect(m_webView->page()->mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this,
            &QueryLiveParamDlg::populateJavaScriptWindowObject);
    m_liveObject.setDialog(this);
    const QString meetingId = QString::fromLatin1(QUrl::toPercentEncoding(getMeetingId()));
    m_webView->load(QUrl(getWebBaseUrl() + WebApi::kCreateRecordPage + QString::number(getThirdId())
                         + QStringLiteral("&meetingid=") + meetingId));
}

QueryLiveParamDlg::~QueryLiveParamDlg()
{
    // The view goes first, so no page script can reach the script object
    // while the dialog is being taken apart.
    delete m_webView;
    m_webView = nullptr;
}

void QueryLiveParamDlg::onOkClicked()
{
    emit queryFinished(QString(), this);
}

void QueryLiveParamDlg::slotLoadFinished(bool)
{
    populateJavaScriptWindowObject();
}

void QueryLiveParamDlg::populateJavaScriptWindowObject()
{
    if (!m_webView)
        return;
    QWebFrame* frame = m_webView->page()->mainFrame();
    const QWebSecurityOrigin origin = frame->securityOrigin();
    QUrl page;
    page.setScheme(origin.scheme());
    page.setHost(origin.host());
    if (origin.port() > 0)
        page.setPort(origin.port());
    if (!isWebServerAddress(page))
        return;
    frame->addToJavaScriptWindowObject(QLatin1String(kScriptObjectName), &m_liveObject);
}

void QueryLiveParamDlg::paintEvent(QPaintEvent* event)
{
    GeneralDialog::paintEvent(event);
    QPainter painter(this);
    const int th = titleHeight();
    painter.fillRect(QRect(QPoint(10, th + 10), QPoint(width() - 11, height() - 11)), Qt::white);
}

void QueryLiveParamDlg::resizeEvent(QResizeEvent* event)
{
    if (m_webView)
        m_webView->setGeometry(kBodyInset, titleHeight() + kBodyInset, width() - 2 * kBodyInset,
                               height() - titleHeight() - 2 * kBodyInset);
    GeneralDialog::resizeEvent(event);
}

void QueryLiveParamDlg::closeEvent(QCloseEvent* event)
{
    event->accept();
}
