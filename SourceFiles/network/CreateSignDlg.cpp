#include "CreateSignDlg.h"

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

const char kScriptObjectName[] = "signobj";
constexpr int kBodyInset = 11;

int scaled(double pixels)
{
    return int(pixels * scaleFactor);
}

} // namespace

CreateSignDlg::CreateSignDlg()
    : GeneralDialog(QString::fromUtf8("\xE5\x88\x9B\xE5\xBB\xBA\xE7\xAD\xBE\xE5\x88\xB0\xE6\xB4\xBB\xE5\x8A\xA8"),
                    TLWidgetStyle(Qt::transparent, 0, 0, Qt::transparent), true, nullptr)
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
            &CreateSignDlg::populateJavaScriptWindowObject);
    m_signObject.setDialog(this);
    const QString meetingId = QString::fromLatin1(QUrl::toPercentEncoding(getMeetingId()));
    m_webView->load(QUrl(getWebBaseUrl() + WebApi::kCreateSignInfoPage + meetingId));
}

CreateSignDlg::~CreateSignDlg()
{
    // The view goes first, so no page script can reach the script object
    // while the dialog is being taken apart.
    delete m_webView;
    m_webView = nullptr;
}

bool CreateSignDlg::isWebServerPage(const QUrl& url)
{
    return isWebServerAddress(url);
}

void CreateSignDlg::slotLoadFinished(bool)
{
    populateJavaScriptWindowObject();
}

void CreateSignDlg::populateJavaScriptWindowObject()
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
    if (!isWebServerPage(page))
        return;
    frame->addToJavaScriptWindowObject(QLatin1String(kScriptObjectName), &m_signObject);
}

void CreateSignDlg::paintEvent(QPaintEvent* event)
{
    GeneralDialog::paintEvent(event);
    QPainter painter(this);
    const int th = titleHeight();
    painter.fillRect(QRect(QPoint(10, th + 10), QPoint(width() - 11, height() - 11)), Qt::white);
}

void CreateSignDlg::resizeEvent(QResizeEvent* event)
{
    if (m_webView)
        m_webView->setGeometry(kBodyInset, titleHeight() + kBodyInset, width() - 2 * kBodyInset,
                               height() - titleHeight() - 2 * kBodyInset);
    GeneralDialog::resizeEvent(event);
}

void CreateSignDlg::closeEvent(QCloseEvent* event)
{
    event->accept();
}
