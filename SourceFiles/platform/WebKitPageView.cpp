#include "WebKitPageView.h"

#include "platform/WebKitPage.h"

#include <QWebFrame>
#include <QWebSecurityOrigin>
#include <QWebView>

extern "C" Q_DECL_EXPORT WebPageView* createWebPageView(QWidget* parent)
{
    return new WebKitPageView(parent);
}

WebKitPageView::WebKitPageView(QWidget* parent) : WebPageView(parent), m_view(new QWebView(this))
{
    installPage();
}

// A page that is still loading reports the end of its load as it goes. Left
// to QWidget's destructor, the web view and its page would go when this is no
// longer a WebPageView, and that report would be emitted on what remains of
// it; so they go first, and without a word to this view.
WebKitPageView::~WebKitPageView()
{
    if (QWebPage* page = m_view->page()) {
        page->disconnect(this);
        page->mainFrame()->disconnect(this);
    }
    delete m_view;
}

void WebKitPageView::installPage()
{
    // The view deletes the page it owned before.
    auto* page = new WebKitPage(this, m_view, false);
    m_view->setPage(page);
    connect(page, &QWebPage::loadFinished, this, &WebPageView::loadFinished);
    connect(page->mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this, &WebPageView::scriptObjectsCleared);
}

void WebKitPageView::load(const QUrl& url)
{
    m_view->load(url);
}

void WebKitPageView::back()
{
    m_view->back();
}

void WebKitPageView::forward()
{
    m_view->forward();
}

void WebKitPageView::reload()
{
    m_view->reload();
}

void WebKitPageView::clear()
{
    m_view->stop();
    installPage();
}

QUrl WebKitPageView::url() const
{
    return m_view->url();
}

QUrl WebKitPageView::origin() const
{
    const QWebSecurityOrigin origin = m_view->page()->mainFrame()->securityOrigin();
    QUrl page;
    page.setScheme(origin.scheme());
    page.setHost(origin.host());
    if (origin.port() > 0)
        page.setPort(origin.port());
    return page;
}

void WebKitPageView::addScriptObject(const QString& name, QObject* object)
{
    m_view->page()->mainFrame()->addToJavaScriptWindowObject(name, object);
}

bool WebKitPageView::allows(const QUrl& url, Cause cause, bool mainFrame) const
{
    return !m_navigationHook || m_navigationHook(url, cause, mainFrame);
}

void WebKitPageView::requestWindow(const QUrl& url)
{
    if (m_windowHook)
        m_windowHook(url);
}

void WebKitPageView::resizeEvent(QResizeEvent* event)
{
    WebPageView::resizeEvent(event);
    m_view->setGeometry(rect());
}
