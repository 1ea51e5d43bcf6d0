/*
 * Shows a page in a web view inside the dialog frame and hands it a script object under an origin
 * check. Both the view's scriptObjectsCleared signal and slotLoadFinished() lead to
 * populateJavaScriptWindowObject(), which offers the object again, as a cleared page has lost it.
 * A derived class gives the object's script name to the constructor and the object itself to
 * setScriptObject().
 */
#include "WebServerPageDialog.h"

#include "ScaleFactor.h"
#include "network/UrlPolicy.h"
#include "platform/WebPageView.h"

#include <QCloseEvent>
#include <QPainter>
#include <QUrl>

namespace {

constexpr int kBodyInset = 11;

} // namespace

WebServerPageDialog::WebServerPageDialog(const QString& title, const QString& scriptObjectName)
    : GeneralDialog(title, TLWidgetStyle(Qt::transparent, 0, 0, Qt::transparent), true, nullptr)
    , m_webView(WebPageView::create(this))
    , m_scriptObjectName(scriptObjectName)
{
    setFixedSize(scaledPixels(860), scaledPixels(630));
    setModal(true);
    // A clicked link leads nowhere: the client follows none of them.
    m_webView->setNavigationHook(
        [](const QUrl&, WebPageView::Cause cause, bool) { return cause != WebPageView::Cause::LinkClicked; });
    connect(m_webView, &WebPageView::scriptObjectsCleared, this, &WebServerPageDialog::populateJavaScriptWindowObject);
}

WebServerPageDialog::~WebServerPageDialog()
{
    // The view goes first, so no page script can reach the script object
    // while the dialog is being taken apart.
    delete m_webView;
    m_webView = nullptr;
}

bool WebServerPageDialog::isWebServerPage(const QUrl& url)
{
    return isWebServerAddress(url);
}

void WebServerPageDialog::setScriptObject(QObject* object)
{
    object->setParent(this);
    m_scriptObject = object;
}

void WebServerPageDialog::slotLoadFinished(bool)
{
    populateJavaScriptWindowObject();
}

void WebServerPageDialog::populateJavaScriptWindowObject()
{
    // Without setScriptObject() there is nothing to offer, and the page simply gets no object.
    if (!m_webView || !m_scriptObject)
        return;
    if (!isWebServerPage(m_webView->origin()))
        return;
    m_webView->addScriptObject(m_scriptObjectName, m_scriptObject);
}

void WebServerPageDialog::paintEvent(QPaintEvent* event)
{
    GeneralDialog::paintEvent(event);
    QPainter painter(this);
    const int th = titleHeight();
    // Both corners belong to the QRect, so at a width of 860 the white runs from x = 10 to 849,
    // while the view covers 11 to 848: a white line one pixel wide stays visible around the page.
    painter.fillRect(QRect(QPoint(10, th + 10), QPoint(width() - 11, height() - 11)), Qt::white);
}

void WebServerPageDialog::resizeEvent(QResizeEvent* event)
{
    if (m_webView)
        m_webView->setGeometry(kBodyInset, titleHeight() + kBodyInset, width() - 2 * kBodyInset,
                               height() - titleHeight() - 2 * kBodyInset);
    GeneralDialog::resizeEvent(event);
}

void WebServerPageDialog::closeEvent(QCloseEvent* event)
{
    event->accept();
}
